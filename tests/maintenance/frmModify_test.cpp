// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/painted_background.h"
#include "maintenance/frmInp.h"
#include "maintenance/rewrite_record.h"
#include "support/native_steps.h"
#include "toolbox_fixture.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Compared with the prompt as a whole string, so any change of wording or punctuation in the
// program's question has to be made here too.
const QString SaveQuestion = "你確定要存檔嗎? (注意!以前檔案的連貫性都會遭到破壞!!)";
// Shown once the save question is answered no. The braces around No belong to the text, and the
// comparison is exact.
const QString NoAnswer = "還好你選{No} 不然等一會我可能又要除蟲了.";

// The number labels of all ten rows, top to bottom. A row without a question gives an empty
// string, so the result has ten entries whatever the page shows.
QStringList numbers(const frmModify& e)
{
    QStringList out;
    for (int r = 0; r < 10; ++r)
        out << e.labNum(r)->text();
    return out;
}

// The labels expected on a page showing questions from..to, for comparison with numbers().
// range(8, 12) gives "8" to "12" and then five empty strings, so a match also proves that the rows
// below the last question are blank. A span of more than ten could match no page.
QStringList range(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    while (out.size() < 10)
        out << QString();
    return out;
}

// The numbers of the buttons that can be pressed, in ascending order. 1 and 2 page forward and
// back, 3 adds, 4 deletes, 5 rewords, 6 saves and 7 returns. The tests use this to see which kind
// of change the editor still allows: after a deletion, addition or rewording, the other two kinds
// are disabled and the save is enabled.
QStringList enabledButtons(const frmModify& e)
{
    QStringList out;
    for (int n = 1; n <= 7; ++n)
        if (e.Command(n)->isEnabled())
            out << QString::number(n);
    return out;
}

// Chinese is typed through an input method, which commits the words.
void typeChinese(QWidget* box, const QString& text)
{
    // A line edit replaces its selected text with a committed string, just as it does with typed
    // keys, so text that is selected when the box opens disappears here.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// Runs `act` in the input box once the editor's "新增資料" opens it.
void inInputBox(const std::function<void(frmInp&)>& act)
{
    // Call this before the click that opens the box: the click returns only when the box has
    // closed. The lambda holds its own copy of act because it runs after this function has
    // returned, when the reference would no longer be valid.
    whenModal(
        [act](QWidget* w) {
            auto* box = qobject_cast<frmInp*>(w);
            // A failed ASSERT leaves only this lambda, so act never gets a null box, but the test
            // that called goes on.
            ASSERT_NE(box, nullptr);
            act(*box);
        },
        QStringLiteral("frmInp"));
}

// A folder of ten questions in the template and three day files, today's
// day file among none of them: the load takes the template.
struct Editor : ToolboxSession {
    explicit Editor(int questions = 10)
    {
        // The files have to exist before the load is triggered, since the load reads them. The
        // count given here becomes the length of the question list in each test.
        writeStoredFiles(dir, questions);
        main.mnuToday()->trigger();
    }
};

} // namespace

TEST(Editor, OpensWithTheFirstPageAndSaveDisabled)
{
    Editor s;
    s.inEditor([&](frmModify& e) {
        EXPECT_EQ(e.windowTitle(), "修改資料");
        EXPECT_TRUE(e.isModal());
        EXPECT_EQ(numbers(e), range(1, 10));
        EXPECT_EQ(e.labQues(2)->text(), "問題 3");
        EXPECT_EQ(e.txtCnt(2)->text(), "0");
        EXPECT_EQ(enabledButtons(e), QStringList({"1", "2", "3", "4", "5", "7"}));
        // The buttons count from 1 and this array from 0, hence n - 1 below.
        const char* tips[]
            = {"往下十筆資料", "往上十筆資料", "新增資料", "刪除資料", "修改資料", "儲存檔案", "返回主程式"};
        for (int n = 1; n <= 7; ++n) {
            EXPECT_EQ(e.Command(n)->toolTip(), QString::fromUtf8(tips[n - 1]));
            EXPECT_TRUE(e.Command(n)->text().isEmpty());
            EXPECT_FALSE(e.Command(n)->icon().isNull());
        }
        // One colour per row, light to dark, so that each check box blends into the painted
        // background behind it.
        const QColor back[] = {{192, 192, 255}, {192, 192, 255}, {192, 192, 255}, {128, 128, 255}, {128, 128, 255},
                               {192, 192, 192}, {128, 128, 128}, {64, 64, 64},    {64, 64, 64},    {64, 64, 64}};
        for (int r = 0; r < 10; ++r) {
            EXPECT_EQ(e.chkC(r)->palette().color(QPalette::Window), back[r]) << r;
            // Rows 0 to 4 lie on the light part of the background and have dark text; rows 5 to 9
            // lie on the dark part and have light text.
            const QColor text = r <= 4 ? QColor(64, 64, 64) : QColor(192, 192, 192);
            EXPECT_EQ(e.labNum(r)->palette().color(QPalette::WindowText), text);
            EXPECT_EQ(e.labQues(r)->palette().color(QPalette::WindowText), text);
            EXPECT_EQ(e.labNum(r)->objectName(), QStringLiteral("labNum_%1").arg(r));
        }
        EXPECT_TRUE(e.labNum(0)->font().bold());
        EXPECT_FALSE(e.fleFile()->isVisible());
        EXPECT_FALSE(e.pb()->isVisible());
        // Light blue at the top, nearly black at the bottom.
        auto* bg = e.findChild<PaintedBackground*>();
        // The picture is read below, so without the widget the test has to stop here.
        ASSERT_NE(bg, nullptr);
        const QImage picture = bg->picture().toImage();
        EXPECT_EQ(picture.pixelColor(10, picture.height() - 1), QColor(10, 10, 10));
        EXPECT_EQ(picture.pixelColor(10, 2), QColor(209, 209, 255));
    });
}

// Covers a deletion from the page to the disk: the working copy is renumbered at once, the save
// applies the same deletion to each stored file, and the tally table keeps its old questions until
// a load.
TEST(Editor, DeletingThirdAndFifthRewritesEveryStoredFileAndOffersTheLoad)
{
    Editor s;
    s.click(s.main.cmdAdd(5)); // question 6 counted once today
    FolderBytes report;
    s.inEditor([&](frmModify& e) {
        // Taken inside the editor because the way there saves the day and adds today's file. A
        // snapshot from before would lack that file and would not match the backup checked below.
        report = folderBytes(s.dir.root() / "Report"); // with the day saved by "老婆專用"
        e.chkC(2)->setChecked(true);
        e.chkC(4)->setChecked(true);
        s.click(e.Command(4));
        EXPECT_EQ(numbers(e), range(1, 8));
        // Rows 2 and 4 held questions 3 and 5. With both gone, question 4 moves up to row 2 and
        // question 6 to row 3, taking its count of 1 along.
        EXPECT_EQ(e.labQues(2)->text(), "問題 4");
        EXPECT_EQ(e.labQues(3)->text(), "問題 6");
        EXPECT_EQ(e.txtCnt(3)->text(), "1");
        EXPECT_FALSE(e.chkC(2)->isChecked());
        EXPECT_EQ(enabledButtons(e), QStringList({"1", "2", "4", "6", "7"}));

        s.click(e.Command(6));
        // No choice is queued in this test, so the question is answered yes, and the save goes
        // ahead.
        EXPECT_EQ(s.prompts.asked.back().kind, "yesNo");
        EXPECT_EQ(s.prompts.asked.back().text, SaveQuestion);
        EXPECT_TRUE(s.prompts.messages().isEmpty()) << s.prompts.messages().join("\n").toStdString();
        EXPECT_TRUE(s.main.mnuLoad()->isVisible()) << "the load menu is offered";
        // Closes the menu without choosing a load.
        s.main.mnuLoad()->hide();
        EXPECT_TRUE(e.isVisible()) << "the editor stays open";
        // Saving does not unlock the other kinds of change: add and reword stay disabled while
        // this opening of the editor lasts.
        EXPECT_EQ(enabledButtons(e), QStringList({"1", "2", "4", "6", "7"}));
        // The three day files, the template sample.tx_ and today's own 10-15-1999.sco.
        EXPECT_EQ(e.fleFile()->count(), 5);
    });

    // Zero-based old positions of the questions that stay. New position 2 holds old position 3, so
    // its text is "問題 4" and its count is the one that day had for old position 3.
    const int kept[] = {0, 1, 3, 5, 6, 7, 8, 9};
    for (int d = 0; d < DayNames.size(); ++d) {
        const DayRecords r = recordsOf(s.dir.report(DayNames[d]));
        ASSERT_EQ(r.size(), 8u);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(r[k].number, QString::number(k + 1));
            // A deletion writes all numbers afresh and without quotes, unlike an addition, which
            // leaves the old numbers as they were read.
            EXPECT_FALSE(r[k].numberQuoted);
            EXPECT_EQ(r[k].text, QStringLiteral("問題 %1").arg(kept[k] + 1));
            EXPECT_EQ(r[k].count, CountValue{dayCount(d, kept[k])});
        }
    }
    const DayRecords today = recordsOf(s.dir.report("10-15-1999.sco"));
    ASSERT_EQ(today.size(), 8u);
    EXPECT_EQ(today[3].count, CountValue{1.0});
    EXPECT_EQ(recordsOf(s.dir.report("sample.tx_")).size(), 8u);
    // The backup holds the files as they were just before the rewrite, today's file included.
    EXPECT_TRUE(sameFiles(folderBytes(latestBackup(s.dir.folder())), report));
    EXPECT_FALSE(fs::exists(s.dir.report("tmp.tx_")));

    // The table changes only with the reload.
    EXPECT_EQ(s.context.table.QuesCount, 10);
    // Today's file now has eight questions, and position 4 among the kept ones is old question 7.
    s.main.mnuToday()->trigger();
    EXPECT_EQ(s.context.table.QuesCount, 8);
    EXPECT_EQ(s.main.labQues(4)->text(), "問題 7");
}

// Twelve questions make a full page and a short one, so the test shows both where the editor moves
// for an addition and what it writes to the files.
TEST(Editor, AddingAThirteenthQuestionThroughTheInputBox)
{
    Editor s(12);
    s.inEditor([&](frmModify& e) {
        // "取消新增問題" and the close box add nothing; the page stays at the end.
        inInputBox([](frmInp& box) {
            EXPECT_EQ(box.windowTitle(), "輸入要新增的問題");
            EXPECT_EQ(box.txtInp()->text(), "輸入要新增的問題");
            EXPECT_EQ(box.Command1()->toolTip(), "取消新增問題");
            ToolboxSession::click(box.Command1());
        });
        // The page moves to the end of the list even though the box is then cancelled, and the
        // buttons are already limited to additions.
        s.click(e.Command(3));
        EXPECT_EQ(numbers(e), range(8, 12));
        EXPECT_EQ(enabledButtons(e), QStringList({"1", "2", "3", "6", "7"}));
        inInputBox([](frmInp& box) { box.close(); });
        s.click(e.Command(3));
        EXPECT_EQ(s.context.edit.EditCount, 12);

        inInputBox([](frmInp& box) {
            EXPECT_EQ(box.txtInp()->selectedText(), "輸入要新增的問題") << "typing replaces the whole text";
            typeChinese(box.txtInp(), QStringLiteral("新問題"));
            QTest::keyClick(box.txtInp(), Qt::Key_Return);
        });
        // The click returns after Return has closed the box, so the new question is already in the
        // working copy on the next line.
        s.click(e.Command(3));
        EXPECT_EQ(numbers(e), range(13, 13)) << "the new question alone at the top";
        EXPECT_EQ(e.labQues(0)->text(), "新問題");
        EXPECT_EQ(e.txtCnt(0)->text(), "0");
        s.click(e.Command(6));
    });
    // The new question goes into past days as well, with a count of 0, so that the same position
    // means the same question in each file.
    for (const QString& name : DayNames + QStringList{"sample.tx_", "10-15-1999.sco"}) {
        const DayRecords r = recordsOf(s.dir.report(name));
        ASSERT_EQ(r.size(), 13u) << name.toStdString();
        EXPECT_EQ(r[12].number, "13");
        EXPECT_FALSE(r[12].numberQuoted);
        EXPECT_EQ(r[12].text, "新問題");
        EXPECT_EQ(r[12].count, CountValue{0.0});
        EXPECT_TRUE(r[11].numberQuoted) << "the numbers read from the file stay as they were";
    }
    // dayCount takes the day's index in DayNames and the zero-based question, so this is question
    // 12 on the second stored day. The addition must not disturb the counts before it.
    EXPECT_EQ(recordsOf(s.dir.report("10-13-1999.sco"))[11].count, CountValue{dayCount(1, 11)});
}

TEST(Editor, RewordingSecondQuestionChangesOnlyThatText)
{
    Editor s;
    const FolderBytes before = folderBytes(s.dir.root() / "Report");
    // Queued before the click, since the rewording box takes its answer from here while the click
    // is still running.
    s.prompts.inputs = {QStringLiteral("如何重設密碼?")};
    s.inEditor([&](frmModify& e) {
        e.chkC(1)->setChecked(true);
        s.click(e.Command(5));
        const auto& asked = s.prompts.asked.back();
        EXPECT_EQ(asked.kind, "input");
        EXPECT_EQ(asked.text, "請輸入想要修改的內容.");
        // The box offers the present text for editing.
        EXPECT_EQ(asked.proposed, "問題 2");
        EXPECT_EQ(e.labQues(1)->text(), "如何重設密碼?");
        EXPECT_EQ(enabledButtons(e), QStringList({"1", "2", "5", "6", "7"}));
        s.click(e.Command(6));
    });
    for (const auto& [name, old] : before) {
        // The comparison uses the backup made by this save, which has to equal the old state in
        // all but the second text. Counts and numbers are compared record by record.
        const DayRecords was = recordsOf(latestBackup(s.dir.folder()) / toPath(name));
        const DayRecords now = recordsOf(s.dir.report(name));
        ASSERT_EQ(now.size(), 10u);
        for (int p = 0; p < 10; ++p) {
            EXPECT_EQ(now[p].text, p == 1 ? QStringLiteral("如何重設密碼?") : was[p].text);
            EXPECT_EQ(now[p].count, was[p].count);
            EXPECT_EQ(now[p].number, was[p].number);
        }
    }
}

TEST(Editor, NoAtTheQuestionAndReturningWithoutAChangeWriteNothing)
{
    Editor s;
    FolderBytes report, temp;
    // Opening the toolbox saves the day, which changes Report. Doing it once before the snapshots
    // keeps that write out of the comparisons below.
    s.inToolbox([&](frmWife&) {
        report = folderBytes(s.dir.root() / "Report"); // after the day save of "老婆專用"
        temp = folderBytes(s.dir.root() / "Temp");
    });
    s.inEditor([](frmModify&) {});
    EXPECT_TRUE(sameFiles(folderBytes(s.dir.root() / "Report"), report));

    // Answers the next save question with no. The queue holds this one answer, so the later save
    // in this test is answered yes again.
    s.prompts.choices = {false};
    s.inEditor([&](frmModify& e) {
        e.chkC(0)->setChecked(true);
        s.click(e.Command(4));
        s.click(e.Command(6));
        EXPECT_EQ(s.prompts.messages(), QStringList{NoAnswer});
        EXPECT_FALSE(s.main.mnuLoad()->isVisible());
    });
    EXPECT_TRUE(sameFiles(folderBytes(s.dir.root() / "Report"), report));
    // Answering no also leaves Temp as it was: no backup is begun before the answer is known.
    EXPECT_TRUE(sameFiles(folderBytes(s.dir.root() / "Temp"), temp));

    // Without Temp the save says so and changes nothing either.
    fs::remove_all(s.dir.root() / "Temp");
    s.inEditor([&](frmModify& e) {
        e.chkC(0)->setChecked(true);
        s.click(e.Command(4));
        s.click(e.Command(6));
        // The first message is still the one from the no above; the second is the failure caused
        // by the missing Temp folder.
        ASSERT_EQ(s.prompts.messages().size(), 2);
        EXPECT_TRUE(s.prompts.messages().last().contains("Temp"));
        EXPECT_FALSE(s.main.mnuLoad()->isVisible());
    });
    EXPECT_TRUE(sameFiles(folderBytes(s.dir.root() / "Report"), report));
}

// EditPos is the number of the last question shown, and paging works from it. That is why going
// back from a short page does not land on the page that came before it.
TEST(Editor, PagingAndMarksOnRowsWithoutAQuestion)
{
    Editor s(25);
    s.inEditor([&](frmModify& e) {
        auto& pos = s.context.edit.EditPos;
        e.chkC(3)->setChecked(true);
        s.click(e.Command(1));
        EXPECT_EQ(numbers(e), range(11, 20));
        EXPECT_FALSE(e.chkC(3)->isChecked()) << "paging clears the marks";
        s.click(e.Command(1));
        EXPECT_EQ(numbers(e), range(21, 25));
        EXPECT_EQ(pos, 25);
        s.click(e.Command(1));
        EXPECT_EQ(numbers(e), range(21, 25));
        e.chkC(1)->setChecked(true);
        // From 25, back 20 gives 5, so the page begins with question 6. From a full second page,
        // 20 - 20 = 0 would begin with question 1.
        s.click(e.Command(2));
        EXPECT_EQ(numbers(e), range(6, 15)) << "back 20 from behind a short page";
        EXPECT_FALSE(e.chkC(1)->isChecked()) << "paging back clears the marks";
        // 15 - 20 lies before the list, so the page stops at question 1; a second press stays
        // there.
        s.click(e.Command(2));
        s.click(e.Command(2));
        EXPECT_EQ(numbers(e), range(1, 10));

        // Typing into a count box changes nothing.
        e.txtCnt(0)->setText("99");
        s.click(e.Command(1));
        s.click(e.Command(1));
        // A mark on an empty row has no question behind it.
        e.chkC(0)->setChecked(true);
        // Row 0 now shows question 21 and is deleted. Row 7 would be question 28, which does not
        // exist, so its mark removes nothing and the count drops by one only.
        e.chkC(7)->setChecked(true);
        s.click(e.Command(4));
        EXPECT_EQ(s.context.edit.EditCount, 24);
        // Zero-based place 20 held question 21; question 22 has moved into it.
        EXPECT_EQ(s.context.edit.EditText[20], "問題 22");
        EXPECT_EQ(s.context.edit.EditCnt[0], CountValue{0.0});
        // 25 - 10 = 15, so the page begins with question 16 and shows the nine that are left up to
        // 24.
        EXPECT_EQ(numbers(e), range(16, 24)) << "the page steps back ten after a deletion";
    });
}

// Tells apart three outcomes that are easily confused: a refused text, an accepted empty text and
// a cancelled box. Only the accepted one changes the working copy.
TEST(Editor, TextsThatDoNotFitAreRefusedEmptyOnesKeptAndCancelChangesNothing)
{
    Editor s(3);
    s.inEditor([&](frmModify& e) {
        // A double quote cannot be stored; an empty answer becomes the text.
        s.prompts.inputs = {QStringLiteral("他說\"好\""), QString()};
        e.chkC(0)->setChecked(true);
        e.chkC(1)->setChecked(true);
        e.chkC(5)->setChecked(true);
        s.click(e.Command(5));
        // The two input boxes and one refusal message make three. A box for empty row 5 would make
        // four.
        EXPECT_EQ(s.prompts.asked.size(), 3u) << "no box for the empty row";
        ASSERT_EQ(s.prompts.messages().size(), 1);
        EXPECT_TRUE(s.prompts.messages()[0].contains("雙引號"));
        EXPECT_EQ(s.context.edit.EditText[0], "問題 1");
        // An empty answer counts as an answer and replaces the text, whereas cancelling below
        // leaves it alone.
        EXPECT_EQ(s.context.edit.EditText[1], "");
        EXPECT_EQ(e.labQues(1)->text(), "");

        // 取消 keeps the question as it was.
        s.prompts.cancelInputs = 1;
        e.chkC(2)->setChecked(true);
        s.click(e.Command(5));
        EXPECT_EQ(s.prompts.asked.back().proposed, "問題 3");
        EXPECT_EQ(s.context.edit.EditText[2], "問題 3");
        EXPECT_EQ(e.labQues(2)->text(), "問題 3");
    });
    s.inEditor([&](frmModify& e) {
        // PrintDown with three questions shows them and seven empty rows:
        // what was typed into an empty row's count box is gone.
        e.txtCnt(5)->setText("x");
        // These checks run while the input box is open, to see the page that the editor has drawn
        // behind it. The references stay valid because the click below does not return before the
        // box closes.
        inInputBox([&](frmInp& box) {
            EXPECT_EQ(numbers(e), range(1, 3));
            EXPECT_EQ(e.labQues(2)->text(), "問題 3");
            EXPECT_EQ(e.txtCnt(5)->text(), "");
            EXPECT_EQ(s.context.edit.EditPos, 3);
            box.txtInp()->setText(QStringLiteral("換行\n之後"));
            QTest::keyClick(box.txtInp(), Qt::Key_Return);
            EXPECT_TRUE(box.isVisible()) << "the box stays open to correct the text";
            EXPECT_TRUE(s.prompts.messages().last().contains("換行"));
            // The same words the box opens with are accepted as a question; they are not taken for
            // a box left untouched.
            box.txtInp()->setText(QStringLiteral("輸入要新增的問題"));
            // Key_Enter is the keypad key and Key_Return the main one; both have to confirm the
            // box.
            QTest::keyClick(box.txtInp(), Qt::Key_Enter);
        });
        s.click(e.Command(3));
        EXPECT_EQ(s.context.edit.EditCount, 4);
        EXPECT_EQ(s.context.edit.EditText[3], "輸入要新增的問題");

        // Enter without typing adds the text the box opens with; Esc adds nothing.
        inInputBox([](frmInp& box) { QTest::keyClick(box.txtInp(), Qt::Key_Return); });
        s.click(e.Command(3));
        EXPECT_EQ(s.context.edit.EditCount, 5);
        // A duplicate of the question before it is kept as a question of its own.
        EXPECT_EQ(s.context.edit.EditText[4], "輸入要新增的問題");
        EXPECT_EQ(e.labQues(0)->text(), "輸入要新增的問題");
        inInputBox([](frmInp& box) { QTest::keyClick(box.txtInp(), Qt::Key_Escape); });
        s.click(e.Command(3));
        EXPECT_EQ(s.context.edit.EditCount, 5);
    });

    // The working copy has 51 places.
    s.dir.writeDayFile("10-15-1999.sco", {}, 51);
    s.main.mnuToday()->trigger();
    s.inEditor([&](frmModify& e) {
        const auto before = s.prompts.messages().size();
        // No handler for the input box is set up here: with 51 questions the refusal comes as a
        // message before any box opens.
        s.click(e.Command(3));
        ASSERT_EQ(s.prompts.messages().size(), before + 1);
        EXPECT_TRUE(s.prompts.messages().last().contains("51"));
        EXPECT_EQ(s.context.edit.EditCount, 51);
        // Unlike a cancelled addition, a refused one does not move the page to the end.
        EXPECT_EQ(numbers(e), range(1, 10));
        EXPECT_TRUE(e.Command(4)->isEnabled()) << "a refused addition changes nothing";
    });
}

TEST(Editor, TheSaveShowsItsProgressAndNamesWhatItLeftAlone)
{
    Editor s;
    // A name that is not UTF-8, and a link to a day file outside Report.
    const fs::path odd = s.dir.root() / "Report" / fs::path(std::string("10-16-1999\xff.sco"));
    {
        // The C functions take the path's raw bytes. A QString could not carry the byte 0xFF of
        // this name unchanged.
        std::FILE* f = std::fopen(odd.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("odd bytes", f);
        std::fclose(f);
    }
    // writeDayFile writes into Report, so the file is moved out afterwards and a link named like a
    // day file is put in its place.
    s.dir.writeDayFile("outside.sco", std::vector<double>(10, 3.0));
    fs::rename(s.dir.report("outside.sco"), s.dir.root() / "outside.sco");
    fs::create_symlink(s.dir.root() / "outside.sco", s.dir.report("10-11-1999.sco"));
    const QByteArray outside = readBytes(s.dir.root() / "outside.sco");

    int shownMax = 0, shownValue = 0;
    s.inEditor([&](frmModify& e) {
        e.chkC(0)->setChecked(true);
        s.click(e.Command(4));
        // Whatever the event loop gets to see while the save runs.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (e.pb()->isVisible()) {
                shownMax = std::max(shownMax, e.pb()->maximum());
                shownValue = std::max(shownValue, e.pb()->value());
            }
        });
        // An interval of 0 fires whenever the event loop gets a turn. The save runs inside one
        // click, so the bar is seen only if the save lets events through while it works.
        watch.start(0);
        s.click(e.Command(6));
        EXPECT_FALSE(e.pb()->isVisible());
    });
    EXPECT_GT(shownMax, 8) << "the bar counts the files";
    // Equal only if the loop gets a turn after the last step and before the bar is hidden.
    EXPECT_EQ(shownValue, shownMax) << "and reaches the end";

    ASSERT_EQ(s.prompts.messages().size(), 1);
    const QString message = s.prompts.messages().first();
    EXPECT_TRUE(message.contains("10-11-1999.sco")) << message.toStdString();
    EXPECT_TRUE(message.contains("連結")) << message.toStdString();
    EXPECT_TRUE(message.contains("UTF-8")) << message.toStdString();
    EXPECT_EQ(readBytes(s.dir.root() / "outside.sco"), outside) << "nothing written through the link";
    // The link has to survive as well: renaming a new file onto it would leave the outside file
    // untouched but turn the link into an ordinary file.
    EXPECT_TRUE(fs::is_symlink(s.dir.report("10-11-1999.sco")));
    char copied[32] = {};
    std::FILE* f = std::fopen((latestBackup(s.dir.folder()) / odd.filename()).c_str(), "rb");
    ASSERT_NE(f, nullptr) << "copied into Temp under the same bytes";
    // One byte less than the zeroed buffer is read, so the text stays terminated for the string
    // comparison.
    std::fread(copied, 1, sizeof copied - 1, f);
    std::fclose(f);
    EXPECT_STREQ(copied, "odd bytes");
    // The files that were left alone do not hold up the others: this one lost its first question,
    // leaving nine.
    EXPECT_EQ(recordsOf(s.dir.report("10-12-1999.sco")).size(), 9u);
}

// A QDialog closes on Esc by default, and a key that a child does not handle travels up to it, so
// the key is tried on the window, on a check box and on whatever has the focus.
TEST(Editor, EscapeLeavesTheEditorOpenWithItsEdits)
{
    Editor s;
    s.inEditor([&](frmModify& e) {
        e.chkC(0)->setChecked(true);
        s.click(e.Command(4));
        ASSERT_EQ(s.context.edit.EditCount, 9);
        // The casts give the list one element type. focusWidget() may be null, hence the test in
        // the loop.
        for (QWidget* target : {static_cast<QWidget*>(&e), static_cast<QWidget*>(e.chkC(3)), e.focusWidget()})
            if (target)
                QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(e.isVisible()) << "Esc closed the editor";
        EXPECT_EQ(s.context.edit.EditCount, 9);
        EXPECT_TRUE(e.Command(6)->isEnabled());
        // Saving afterwards shows that the deletion is still there in full and not merely still
        // displayed.
        s.click(e.Command(6));
        s.main.mnuLoad()->hide();
    });
    EXPECT_EQ(recordsOf(s.dir.report("sample.tx_")).size(), 9u);
}

// The second save has to apply its deletion to the files as the first one left them. Starting
// again from the ten original questions would bring question 3 back.
TEST(Editor, ASecondSaveInTheSameOpeningStartsFromTheFirstAndTheLoadIsChosenFromTheMenu)
{
    Editor s;
    s.inEditor([&](frmModify& e) {
        e.chkC(2)->setChecked(true);
        s.click(e.Command(4));
        s.click(e.Command(6));
        ASSERT_TRUE(s.main.mnuLoad()->isVisible());
        s.main.mnuLoad()->hide();
        // The stored files now hold nine questions; the second save reads those.
        e.chkC(0)->setChecked(true);
        s.click(e.Command(4));
        s.click(e.Command(6));
        EXPECT_TRUE(s.prompts.messages().isEmpty()) << s.prompts.messages().join("\n").toStdString();
        QMenu* menu = s.main.mnuLoad();
        ASSERT_TRUE(menu->isVisible());
        // A real click on the entry while the editor is open checks that the menu can be used from
        // there, which triggering the action directly would not show.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(s.main.mnuToday()).center());
        EXPECT_FALSE(menu->isVisible());
    });
    // The first deletion takes old position 2 and the second old position 0, so old positions 1, 3
    // and onwards remain.
    const int kept[] = {1, 3, 4, 5, 6, 7, 8, 9};
    for (int d = 0; d < DayNames.size(); ++d) {
        const DayRecords r = recordsOf(s.dir.report(DayNames[d]));
        ASSERT_EQ(r.size(), 8u) << DayNames[d].toStdString();
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(r[k].number, QString::number(k + 1));
            EXPECT_EQ(r[k].text, QStringLiteral("問題 %1").arg(kept[k] + 1));
            EXPECT_EQ(r[k].count, CountValue{dayCount(d, kept[k])});
        }
    }
    // The load chosen in the menu reads today's rewritten file.
    EXPECT_EQ(s.context.table.QuesCount, 8);
    EXPECT_EQ(s.main.labQues(0)->text(), "問題 2");
    EXPECT_EQ(s.main.statusText(), "載入完畢!  題數:8 檔案:10-15-1999.sco");
}

// Rewriting must not reformat a file: a save with nothing to change leaves the same bytes in
// Report, and still makes its backup.
TEST(Editor, ASaveWithoutAChangeKeepsEveryByteAndBacksUpAnExactCopy)
{
    Editor s;
    FolderBytes report;
    s.inEditor([&](frmModify& e) {
        report = folderBytes(s.dir.root() / "Report"); // with the day saved by "老婆專用"
        // Reworded to the text it has: the save has nothing to change.
        s.prompts.inputs = {QStringLiteral("問題 2")};
        e.chkC(1)->setChecked(true);
        s.click(e.Command(5));
        s.click(e.Command(6));
        EXPECT_TRUE(s.prompts.messages().isEmpty()) << s.prompts.messages().join("\n").toStdString();
        s.main.mnuLoad()->hide();
    });
    // Guards against two empty snapshots, which would compare as equal.
    ASSERT_EQ(report.size(), 5u);
    EXPECT_TRUE(sameFiles(folderBytes(s.dir.root() / "Report"), report));
    EXPECT_TRUE(sameFiles(folderBytes(latestBackup(s.dir.folder())), report));
}

TEST(Editor, QuestionTextsAreShownAsWritten)
{
    Editor s(3);
    DayRecords records = numberedRecords(3);
    records[1].text = QStringLiteral("信中的<b>粗體</b>字不見了");
    // Written as today's file so that the load takes it in place of the template.
    s.dir.writeDayFile("10-15-1999.sco", records);
    s.main.mnuToday()->trigger();
    s.inEditor([&](frmModify& e) {
        EXPECT_EQ(e.labQues(1)->text(), records[1].text);
        // A QLabel by default guesses whether its text is rich. The second question contains tags,
        // so it passes only with the plain text format, while a bare number also passes without
        // it.
        for (const QLabel* l : {e.labQues(1), e.labNum(1)})
            EXPECT_TRUE(l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text()));
    });
}

TEST(Editor, CheckBoxesAreNamedByTheQuestionOfTheirRow)
{
    Editor s(12);
    s.inEditor([&](frmModify& e) {
        EXPECT_EQ(e.chkC(2)->accessibleName(), "第 3 題：" + e.labQues(2)->text());
        EXPECT_FALSE(e.labQues(2)->text().isEmpty());
        s.click(e.Command(1)); // 11 and 12, then empty rows
        EXPECT_EQ(e.chkC(0)->accessibleName(), "第 11 題：" + e.labQues(0)->text());
        // An empty row is named by its place on the page (列), because it has no question number.
        // Row 2 is the third, although question 13 would stand there.
        EXPECT_EQ(e.chkC(2)->accessibleName(), "第 3 列：這一列沒有問題");
        EXPECT_EQ(e.txtCnt(0)->accessibleName(), "第 11 題 次數");
        EXPECT_EQ(e.txtCnt(2)->accessibleName(), "第 3 列 次數：這一列沒有問題");
        EXPECT_EQ(e.Command(4)->accessibleName(), "刪除資料") << "a picture button is named by its tooltip";
    });
}

TEST(Editor, AfterItsSaveTheTallyWindowCountsAndSavesOnlyOnTheNewList)
{
    Editor s;
    s.click(s.main.cmdAdd(5)); // question 6 counted once today
    s.inEditor([&](frmModify& e) {
        e.chkC(2)->setChecked(true); // question 3 deleted
        s.click(e.Command(4));
        s.click(e.Command(6));
        ASSERT_TRUE(s.main.mnuLoad()->isVisible());
        s.main.mnuLoad()->hide(); // dismissed: no load chosen
        // Gives the event loop a turn, in which the tally window loads the day again. Without such
        // a turn the table still has its old questions right after the save, as the deletion test
        // above shows.
        QTest::qWait(0);
    });
    EXPECT_EQ(s.context.table.QuesCount, 9) << "the day shown, loaded again from its rewritten file";
    EXPECT_EQ(s.main.labQues(2)->text(), "問題 4");
    EXPECT_TRUE(s.main.statusText().contains("重新載入")) << s.main.statusText().toStdString();

    const size_t asked = s.prompts.asked.size();
    // Old question 6 already has the count 1 from before the editing, so this press makes it 2. A
    // window still on the old list would count question 5 instead.
    s.click(s.main.cmdAdd(4)); // old question 6, now 5
    s.click(s.main.Command(2));
    // The file on disk was changed since the window first read it, yet the save must raise no
    // prompt about that.
    EXPECT_EQ(s.prompts.asked.size(), asked) << "its own editor's rewrite is no other program's change";
    const DayRecords today = recordsOf(s.dir.report("10-15-1999.sco"));
    ASSERT_EQ(today.size(), 9u);
    EXPECT_EQ(today[4].text, "問題 6");
    EXPECT_EQ(today[4].count, CountValue{2.0});
}

// Three hundred files that do not fit: the message names twenty, says how
// many more, points to the whole list in Temp, and its box fits a 1024 × 768
// screen with its 確定 in reach. A name that is not UTF-8 shows its odd byte.
TEST(Editor, AMessageOfManyFilesFitsTheScreen)
{
    Editor s;
    // The number is padded to three digits, as in 01-007-2000.sco. Three records each do not fit a
    // list of ten questions, so the save leaves these files alone.
    for (int i = 0; i < 300; ++i)
        s.dir.writeDayFile(QStringLiteral("01-%1-2000.sco").arg(i, 3, 10, QChar(u'0')), {1, 2, 3});
    const fs::path odd = s.dir.root() / "Report" / fs::path(std::string("10-16-1999\xff.sco"));
    s.dir.writeBytes(fs::relative(odd, s.dir.root()), "odd bytes");
    s.inEditor([&](frmModify& e) {
        e.chkC(0)->setChecked(true);
        s.click(e.Command(5));
        s.click(e.Command(6));
    });
    ASSERT_FALSE(s.prompts.messages().isEmpty());
    const QString message = s.prompts.messages().last();
    // 300 short files and the one with the odd name make 301; with 20 named, 281 remain.
    EXPECT_TRUE(message.contains("…還有 281 個檔案")) << message.toStdString();
    const QByteArray list = readBytes(s.dir.root() / "Temp" / "沒有改寫的檔案.txt");
    // One line for each of the 301 files, each ended by CR and LF.
    EXPECT_EQ(list.count("\r\n"), 301);
    EXPECT_TRUE(list.contains("10-16-1999\\xFF.sco")) << "the odd byte shown, not lost";
    // A real message box is built from the captured text to measure it, since the prompts in the
    // tests only record what they are given. Polishing first applies the style and font that the
    // size depends on.
    QMessageBox box(QMessageBox::Information, ProgramTitle, message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.ensurePolished();
    EXPECT_LE(box.sizeHint().height(), 768 - 60) << "the box with its 確定 fits below a title bar";
    EXPECT_LE(box.sizeHint().width(), 1024);
}

// A save whose renames were cut short is finished by the next save, which
// says so before its own result.
TEST(Editor, TheNextSaveFinishesAnInterruptedOneAndSaysSo)
{
    Editor s;
    s.inEditor([&](frmModify& e) {
        e.chkC(1)->setChecked(true);
        s.prompts.inputs = {QStringLiteral("改過的第二題")};
        s.click(e.Command(5));
        {
            NativeSteps steps; // the third rename fails as a kill there would stop it
            // Within Report the first rename is the day's own save and the second a stored file,
            // so stopping at the third leaves some files rewritten and others not.
            steps.failAt(NativeStep::Replace, 3, EIO, s.dir.root() / "Report");
            s.click(e.Command(6));
        }
        ASSERT_TRUE(s.prompts.messages().last().contains("改寫沒有完成")) << s.prompts.messages().last().toStdString();
        e.chkC(2)->setChecked(true);
        s.prompts.inputs = {QStringLiteral("改過的第三題")};
        s.click(e.Command(5));
        // The injected failure ended with its block, so this save can first finish the earlier one
        // and then carry out its own change.
        s.click(e.Command(6));
    });
    const QStringList messages = s.prompts.messages();
    ASSERT_GE(messages.size(), 2);
    EXPECT_TRUE(messages.last().startsWith("上次修改問題清單時程式中斷，已完成")) << messages.last().toStdString();
    for (const QString& name : DayNames) {
        const DayRecords r = recordsOf(s.dir.report(name));
        // Both edits have to be in each day file: the interrupted one and the one made after it.
        EXPECT_EQ(r[1].text, "改過的第二題") << name.toStdString();
        EXPECT_EQ(r[2].text, "改過的第三題") << name.toStdString();
    }
}

// Another program writes a stored file while the save renames: the editor
// says which file it kept aside and where, and the kept copy is that file.
TEST(Editor, AFileChangedDuringTheRenamesIsKeptAsideAndNamed)
{
    Editor s;
    QByteArray changed;
    s.inEditor([&](frmModify& e) {
        e.chkC(1)->setChecked(true);
        s.prompts.inputs = {QStringLiteral("改過的第二題")};
        s.click(e.Command(5));
        NativeSteps steps; // the first rename is the day's own save, the second 10-12-1999.sco
        // Error 0 does not stop the rename; the step serves only as the moment to run the
        // callback. At that point 10-13-1999.sco has not been replaced yet, so the foreign write
        // falls between the start of the save and that file's turn.
        steps.failAt(NativeStep::Replace, 2, 0, s.dir.root() / "Report", [&] {
            s.dir.writeDayFile(QStringLiteral("10-13-1999.sco"), std::vector<double>(10, 4242.0));
            // Read back at once, because the save is about to replace this file and these bytes
            // would be gone from Report.
            changed = readBytes(s.dir.report(QStringLiteral("10-13-1999.sco")));
        });
        s.click(e.Command(6));
    });
    const QStringList messages = s.prompts.messages();
    const auto note = std::find_if(messages.begin(), messages.end(),
                                   [](const QString& m) { return m.contains("改過的內容另外保存在"); });
    // Stops the test before the iterator is used below if no such message was shown.
    ASSERT_NE(note, messages.end()) << messages.join("\n---\n").toStdString();
    // The leading line break checks that the file name begins a line of its own in the message.
    EXPECT_TRUE(note->contains("\n10-13-1999.sco")) << note->toStdString();
    fs::path kept;
    for (const auto& entry : fs::directory_iterator(s.dir.root() / "Temp"))
        if (entry.path().filename().native().starts_with(toPath(KeptChangedPrefix).native()))
            kept = entry.path();
    // An empty path means that no folder with the prefix was found in Temp.
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(note->contains(toQString(kept))) << note->toStdString();
    EXPECT_EQ(readBytes(kept / "10-13-1999.sco"), changed);
    // In Report the save wins: the file changed in between carries the new text too, and the
    // foreign content lives on only in the kept copy.
    for (const QString& name : DayNames)
        EXPECT_EQ(recordsOf(s.dir.report(name))[1].text, "改過的第二題") << name.toStdString();
}
