// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The press journal, undo and the keys, through the real tally window; a
// crash is the window destroyed without a save, a restart a new window with
// the start-up offer.
#include "counting_fixture.h"
#include "maintenance/list_rewrite.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace morrowby;
using namespace morrowby::test;

// Counts, undoes, saves and crashes in the real tally window, and checks that the table, the page
// shown, the day file and the journal agree after each. Most tests use the Counting helper: plus
// and minus take a row from 0 on the page shown, while count takes a question number from 1. A
// recovery test makes changes, crashes, perhaps alters files on disk, and then restarts with the
// scripted answers to the start-up offer; an empty list goes with starts that should ask no
// question. A few tests build a plain TestSession and do these steps by hand.
TEST(Undo, AcrossPagesShowsThePageThenRedoAndANewPressDropsRedo)
{
    Counting c;
    c.plus(2);                   // question 3
    c.key(Qt::Key_PageDown, {}); // 11 .. 20
    c.plus(0);
    c.plus(0);                   // question 11 twice
    c.key(Qt::Key_PageDown, {}); // 21 .. 25
    ASSERT_EQ(c.firstShown(), "21");
    EXPECT_EQ(c.count(3), 1);
    EXPECT_EQ(c.count(11), 2);

    // The page shown is 21 to 25, but the last change was on question 11, so undo has to turn back
    // to that page before the operator can see it.
    c.key(Qt::Key_Z);
    EXPECT_EQ(c.firstShown(), "11"); // the page of the row undone
    EXPECT_EQ(c.window->txtCnt(0)->text(), "1");
    EXPECT_EQ(c.count(11), 1);
    // Undoes the first press on question 11, then the one on question 3, which turns to the first
    // page.
    c.key(Qt::Key_Z);
    c.key(Qt::Key_Z);
    EXPECT_EQ(c.firstShown(), "1");
    EXPECT_EQ(c.window->txtCnt(2)->text(), "0");
    EXPECT_EQ(c.count(3), 0);
    EXPECT_EQ(c.count(11), 0);
    c.key(Qt::Key_Z); // as far as the day's first change
    EXPECT_EQ(c.window->statusText(), "沒有可以復原的計數。");

    // Redo runs oldest first: question 3, then one of the two presses on 11. Ctrl+Shift+Z does the
    // same as Ctrl+Y.
    c.key(Qt::Key_Y);
    EXPECT_EQ(c.count(3), 1);
    c.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(c.count(11), 1);
    EXPECT_EQ(c.firstShown(), "11");
    // The second press on 11 was still waiting to be redone; this new press drops it, so the
    // Ctrl+Y after it leaves 11 at 1.
    c.plus(4); // question 15: nothing left to redo
    c.key(Qt::Key_Y);
    EXPECT_EQ(c.count(11), 1);
    EXPECT_EQ(c.count(15), 1);
    // Every press, undo and redo is in the journal, in order.
    const UnsavedChanges u = c.unsaved();
    // Three presses, three undos, two redos and the last press make nine. The undo and the redo
    // that found nothing to do are not written. Index 3 is the first undo, index 8 the press on
    // question 15.
    ASSERT_EQ(u.steps.size(), 9u);
    EXPECT_EQ(u.steps[3].kind, JournalKind::Undo);
    EXPECT_EQ(u.steps[8].lines[0].number, "15");
}

TEST(Undo, OfATypedCountFromInsideItsBox)
{
    // with() takes pairs of question number and count, so question 1 starts at 3.
    Counting c(12, with(std::vector<double>(12, 0.0), {{1, 3}}));
    QLineEdit* box = c.window->txtCnt(0);
    box->setFocus();
    box->selectAll();
    // Typing alone stores nothing. The press that follows takes the 7 from the box and stores 8,
    // one step from 3 to 8.
    QTest::keyClicks(box, "7");
    c.plus(0); // the key, with the focus in the box
    EXPECT_EQ(box->text(), "8");
    EXPECT_EQ(c.count(1), 8);
    c.key(Qt::Key_Z, Qt::ControlModifier, box); // the box's own undo gives way
    // Undo returns to the stored 3, not to the typed 7, which was never a count of its own.
    EXPECT_EQ(box->text(), "3");
    EXPECT_EQ(c.count(1), 3);
    // Counting goes on from the restored value, 3 to 2, so no typed text is left behind in the
    // box.
    c.minus(0);
    EXPECT_EQ(c.count(1), 2);
    EXPECT_EQ(box->text(), "2");
}

TEST(Undo, AfterASaveIsANewUnsavedChange)
{
    Counting c(12);
    c.plus(0);
    c.plus(0);
    c.key(Qt::Key_S);
    EXPECT_TRUE(c.window->statusText().startsWith("儲存完畢!"));
    EXPECT_EQ(c.savedCounts()[0], 2);
    // The save settles the journal but keeps the undo history, which the next key relies on.
    EXPECT_TRUE(c.unsaved().steps.empty());
    c.key(Qt::Key_Z);
    EXPECT_EQ(c.count(1), 1);
    // Undoing a saved press is itself a change to be saved: memory says 1, the file still says 2,
    // and the journal holds that one step.
    EXPECT_EQ(c.unsaved().steps.size(), 1u);
    EXPECT_EQ(c.savedCounts()[0], 2);
}

TEST(Undo, TheToolboxResetIsOneStep)
{
    // Three counts for twelve questions; the others start at 0.
    Counting c(12, std::vector<double>{5, 0, 7});
    c.window->resetCounts();
    EXPECT_EQ(c.counts(), std::vector<double>(12, 0.0));
    EXPECT_EQ(c.window->txtCnt(2)->text(), "0");
    // The reset cleared two counts, and a single undo has to bring back both the 5 and the 7.
    c.key(Qt::Key_Z);
    EXPECT_EQ(c.counts(), with(std::vector<double>(12, 0.0), {{1, 5}, {3, 7}}));
    EXPECT_EQ(c.window->txtCnt(2)->text(), "7");
}

TEST(Keys, CountPageAndSaveLikeTheirButtonsAndAreInTheTooltips)
{
    Counting c(25);
    for (int k = 0; k < 10; ++k) {
        // Row 0 has the digit 1 and row 9 the digit 0, as on the keyboard.
        const QString d = QString::number((k + 1) % 10);
        EXPECT_TRUE(c.window->cmdAdd(k)->toolTip().contains("Ctrl+" + d)) << k;
        EXPECT_TRUE(c.window->cmdDel(k)->toolTip().contains("Ctrl+Shift+" + d)) << k;
    }
    EXPECT_TRUE(c.window->Command(2)->toolTip().contains("Ctrl+S"));
    EXPECT_TRUE(c.window->Command(3)->toolTip().contains("PageDown"));
    EXPECT_TRUE(c.window->Command(4)->toolTip().contains("PageUp"));

    c.plus(9); // Ctrl+0: the tenth row
    EXPECT_EQ(c.count(10), 1);
    c.minus(9);
    // The first minus took the count from 1 to 0; this one must not go below it.
    c.minus(9); // at 0: nothing, as the button
    EXPECT_EQ(c.count(10), 0);
    c.key(Qt::Key_PageDown, {});
    c.key(Qt::Key_PageDown, {});
    c.key(Qt::Key_PageDown, {}); // nothing after the last page
    EXPECT_EQ(c.firstShown(), "21");
    // The page shows 21 to 25 in rows 0 to 4, so row 5 is blank and its key may not touch any
    // count.
    c.plus(5); // row 6 shows no question: nothing
    EXPECT_EQ(c.counts(), std::vector<double>(25, 0.0));
    c.key(Qt::Key_PageUp, {});
    // The last question shown goes from 25 to 15, so the page starts at 6 and not at 11.
    EXPECT_EQ(c.firstShown(), "6"); // as 上十筆資料 after a partial page
}

TEST(Keys, BeforeALoadOnlyTheEnabledButtonsAnswer)
{
    TestSession s;
    frmMain w(s.context);
    w.show();
    w.activateWindow();
    // Qt's shortcuts answer in the active window, so without this wait the keys could go unheard
    // and the test would pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    // No prompt and no day file: Ctrl+S did not even try to save an empty table.
    EXPECT_TRUE(s.prompts.asked.empty());
    EXPECT_FALSE(fs::exists(s.dir.report(Today)));
}

TEST(Recovery, AfterACrashOnSeveralPagesTheCountsComeBackAndCanBeUndone)
{
    Counting c(25, with(std::vector<double>(25, 0.0), {{2, 4}, {12, 9}}));
    c.plus(1); // 2: 5
    // The typed 7 makes the next press store 8, so the journal has to carry the value reached and
    // not just "one more".
    c.window->txtCnt(2)->setText("7");
    c.plus(2); // 3: 8 (typed)
    c.key(Qt::Key_PageDown, {});
    c.minus(1); // 12: 8
    c.plus(9);  // 20: 1
    c.key(Qt::Key_PageDown, {});
    c.plus(4);        // 25: 1
    c.plus(4);        // 25: 2
    c.key(Qt::Key_Z); // 25: 1
    // Kept from before the crash as the state that the recovery has to reproduce.
    const std::vector<double> expected = c.counts();
    EXPECT_EQ(expected, with(std::vector<double>(25, 0.0), {{2, 5}, {3, 8}, {12, 8}, {20, 1}, {25, 1}}));
    c.crash();

    c.restart({true});
    const QStringList questions = c.asked("yesNo");
    ASSERT_EQ(questions.size(), 1);
    // Seven is the number of journal steps, six presses and one undo, and not the five questions
    // whose counts differ.
    EXPECT_TRUE(questions[0].startsWith("上次結束時，10-15-1999 還有 7 次變更尚未儲存（最後一次在 "))
        << questions[0].toStdString();
    EXPECT_TRUE(questions[0].endsWith("）。要恢復這些計數嗎?"));
    EXPECT_EQ(c.counts(), expected);
    EXPECT_EQ(c.context.table.DayFileName, Today);
    // Recovery shows the first page, although the crash came on the third.
    EXPECT_EQ(c.firstShown(), "1");
    EXPECT_EQ(c.window->txtCnt(2)->text(), "8");
    EXPECT_EQ(c.window->statusText(), "已恢復 10-15-1999.sco 上次尚未儲存的 7 次變更，請記得按「儲存」。");

    // The replayed changes undo and redo like any other: the undone 25 comes back.
    c.key(Qt::Key_Y);
    EXPECT_EQ(c.count(25), 2);
    // The redo took question 25 to 2. Two undos bring it to 0 and the last redo to 1, so the
    // counts equal expected again before the second crash.
    c.key(Qt::Key_Z);
    c.key(Qt::Key_Z);
    EXPECT_EQ(c.count(25), 0);
    c.key(Qt::Key_Y);
    EXPECT_EQ(c.count(25), 1);

    // A second crash before any save offers them again.
    c.crash();
    c.restart({true});
    EXPECT_EQ(c.counts(), expected);
    // The save settles the recovered changes, so the start after the next crash has nothing to
    // offer.
    c.key(Qt::Key_S);
    EXPECT_EQ(c.savedCounts(), expected);
    c.crash();
    c.restart({});
    EXPECT_TRUE(c.asked("yesNo").isEmpty());
}

TEST(Recovery, ADayNeverSavedComesBackOnTheTemplate)
{
    TestSession s;
    // The template's 9s must not come back: the recovery starts from its questions at zero, as a
    // load does.
    s.dir.writeDayFile("sample.tx_", std::vector<double>(12, 9.0));
    auto w = std::make_unique<frmMain>(s.context);
    w->mnuToday()->trigger();
    w->cmdAdd(3)->click();
    w->cmdAdd(3)->click();
    w.reset();
    // The table lives in the context and outlasts the window. Without clearing it, the counts
    // checked below could be left over from before the crash.
    s.context.table = QuestionTable{};
    w = std::make_unique<frmMain>(s.context);
    // The answer has to be in place before offerRecovery asks.
    s.prompts.choices = {true};
    offerRecovery(*w);
    ASSERT_EQ(s.prompts.asked.size(), 1u);
    EXPECT_TRUE(s.prompts.asked[0].text.contains("還有 2 次變更尚未儲存")) << s.prompts.asked[0].text.toStdString();
    // The recovered day is still unnamed, so the table carries the template's name until the save
    // below writes today's file.
    EXPECT_EQ(s.context.table.DayFileName, "sample.tx_");
    EXPECT_EQ(s.context.table.QuesCnt[3], CountValue{2.0});
    EXPECT_EQ(s.context.table.QuesCnt[0], CountValue{0.0});
    w->Command(2)->click();
    auto saved = readDayFile(s.dir.report(Today));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)[3].count, CountValue{2.0});
}

TEST(Recovery, NoKeepsTheJournalAsideAndTheNextStartAsksNothing)
{
    Counting c(12);
    c.plus(0);
    c.crash();
    c.restart({false});
    EXPECT_EQ(c.asked("yesNo").size(), 1);
    EXPECT_TRUE(c.context.table.DayFileName.isEmpty()); // nothing loaded
    // The declined journal is moved away from its usual name, so the next start finds nothing to
    // ask about.
    EXPECT_FALSE(fs::exists(journalPath(c.context.folder)));
    const auto aside = c.keptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(QRegularExpression("^press-journal-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.txt$")
                    .match(toQString(aside[0].filename()))
                    .hasMatch());
    // The status text names the file set aside, so the operator can find it again.
    EXPECT_TRUE(c.window->statusText().contains(toQString(aside[0].filename())));
    // What was set aside still reads as the press it was.
    auto old = readJournal(aside[0]);
    ASSERT_TRUE(old);
    // Setting it aside must keep its content: the one press can still be read.
    EXPECT_EQ(unsavedChanges(old->entries).steps.size(), 1u);
    c.crash();
    c.restart({});
    EXPECT_TRUE(c.prompts.asked.empty());
}

TEST(Recovery, AJournalOfAListEditedSinceIsRefusedAndKeptAside)
{
    Counting c(12);
    c.plus(0);
    c.plus(1);
    c.crash();
    // The list editor rewords question 2 in every stored file.
    QuestionTable before;
    before.QuesCount = 12;
    WorkingCopy edit;
    edit.EditCount = 12;
    // Gives the questions the plain wording first; the line after the loop then rewords the
    // second, the one the message has to name.
    for (int p = 0; p < 12; ++p)
        edit.EditText[p] = QStringLiteral("問題 %1").arg(p + 1);
    edit.EditText[1] = QStringLiteral("改寫過的第二題");
    // Rewrites the stored day while the journal still holds the old wording of question 2, so the
    // two no longer match.
    auto report = carryListChange(c.context.folder, before, ListChange{edit, {}, -1}, "10-15-1999");
    ASSERT_TRUE(report) << report.error().toStdString();

    c.restart({});
    // A journal that does not fit the list is not offered at all; the operator gets one message
    // with the question and its new text.
    EXPECT_TRUE(c.asked("yesNo").isEmpty());
    const QStringList messages = c.asked("message");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("第 2 題")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("改寫過的第二題"));
    // Nothing is loaded after the refusal, not even the day file without the changes.
    EXPECT_TRUE(c.context.table.DayFileName.isEmpty());
    ASSERT_EQ(c.keptAside().size(), 1u);
    EXPECT_TRUE(messages[0].contains(toQString(c.keptAside()[0].filename())));
    EXPECT_FALSE(fs::exists(journalPath(c.context.folder)));
}

TEST(Recovery, APowerCutAtAnyByteReplaysAPrefixOfThePresses)
{
    Counting c(25);
    // states[i] holds the counts after i presses, with the starting counts at 0. Six presses make
    // seven states.
    std::vector<std::vector<double>> states{c.counts()};
    const auto press = [&](int row, bool up) {
        up ? c.plus(row) : c.minus(row);
        states.push_back(c.counts());
    };
    press(0, true);
    press(1, true);
    c.key(Qt::Key_PageDown, {});
    press(3, true);
    press(3, true);
    press(3, false);
    c.key(Qt::Key_PageDown, {});
    press(2, true);
    c.crash();

    const fs::path journal = journalPath(c.context.folder);
    const QByteArray whole = readBytes(journal);
    // The last four presses, cut at every byte.
    qsizetype from = whole.size();
    // The first step back finds the newline that ends the journal, so five steps put from at the
    // newline just before the last four lines.
    for (int lines = 0; lines < 5; ++lines)
        from = whole.lastIndexOf('\n', from - 1);
    // lastIndexOf gives -1 when there are too few lines, and the cuts below would then make no
    // sense.
    ASSERT_GT(from, 0);
    size_t reached = 0;
    // Runs up to and including the full length, so the last round replays the uncut journal.
    for (qsizetype cut = from; cut <= whole.size(); ++cut) {
        for (const fs::path& p : c.keptAside())
            fs::remove(p);
        c.dir.writeBytes(JournalFileName.toStdString(), whole.first(cut));
        c.crash();
        c.restart({true}, false);
        // A press can bring back an earlier state: look from the prefix reached.
        const auto it = std::find(states.begin() + reached, states.end(), c.counts());
        // No offer means that no unsaved press could be read, which is the empty prefix.
        const size_t prefix = c.asked("yesNo").isEmpty() ? 0 : size_t(it - states.begin());
        // Counts that match no remaining state would mean a half-written press was replayed as
        // something else.
        ASSERT_NE(it, states.end()) << "cut at " << cut;
        // A longer piece of the journal may never restore fewer presses than a shorter one.
        EXPECT_GE(prefix, reached) << "cut at " << cut;
        reached = prefix;
        // A line cut short is the ordinary mark of a power cut, so it is passed over without a
        // message.
        EXPECT_TRUE(c.asked("message").isEmpty()) << "cut at " << cut;
    }
    // The uncut journal has to bring back all six presses.
    EXPECT_EQ(reached, states.size() - 1);
}

TEST(Journal, LoadsAndSavesSettleItAFailedSaveDoesNot)
{
    Counting c(12);
    c.plus(0);
    c.window->mnuToday()->trigger(); // the day loaded again: its unsaved count is dropped
    EXPECT_TRUE(c.unsaved().steps.empty());
    c.plus(0);
    // The file stays readable but cannot be written, so the save fails and the press has to stay
    // in the journal as unsaved.
    fs::permissions(c.dir.report(Today), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    c.key(Qt::Key_S);
    EXPECT_EQ(c.asked("message").size(), 1); // the save's failure
    EXPECT_EQ(c.unsaved().steps.size(), 1u);
    fs::permissions(c.dir.report(Today), fs::perms::owner_write, fs::perm_options::add);
    c.key(Qt::Key_S);
    EXPECT_TRUE(c.unsaved().steps.empty());

    // The list editor's save writes the day first: settled as well.
    c.plus(1);
    WorkingCopy edit;
    edit.EditCount = 12;
    for (int p = 0; p < 12; ++p)
        edit.EditText[p] = QStringLiteral("新的問題 %1").arg(p + 1);
    ASSERT_TRUE(carryListChange(c.context.folder, c.context.table, ListChange{edit, {}, -1}, "10-15-1999"));
    // Tells the window that the stored files were rewritten, after which the press on question 2
    // no longer counts as unsaved.
    c.window->listRewritten();
    c.window->mnuLoad()->hide();
    EXPECT_TRUE(c.unsaved().steps.empty());
}

TEST(Journal, ThatCannotBeWrittenSaysSoAtTheFirstPressAndCountingGoesOn)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    // Two ways to fail: a folder cannot be opened for writing, and Linux's /dev/full refuses every
    // write as a full disk does.
    const Case cases[] = {
        {"not a file", [](const fs::path& p) { fs::create_directory(p); }},
        {"full disk", [](const fs::path& p) { fs::create_symlink("/dev/full", p); }},
    };
    for (const Case& k : cases) {
        TestSession s;
        // Done before the window is built, so it meets the spoiled journal from the start.
        k.spoil(journalPath(s.context.folder));
        s.dir.writeDayFile(Today, std::vector<double>(12, 0.0));
        frmMain w(s.context);
        w.mnuToday()->trigger();
        w.cmdAdd(0)->click();
        w.cmdAdd(0)->click();
        w.cmdDel(1)->click(); // changes nothing: asks nothing either
        // Two counted presses give one warning, not two, and the minus at 0 adds none.
        ASSERT_EQ(s.prompts.messages().size(), 1) << k.name;
        EXPECT_TRUE(s.prompts.messages()[0].contains("沒有受到保護")) << k.name;
        EXPECT_EQ(w.txtCnt(0)->text(), "2") << k.name;
        // The day file does not depend on the journal, so the save still succeeds and holds both
        // presses.
        w.Command(2)->click();
        EXPECT_TRUE(w.statusText().startsWith("儲存完畢!")) << k.name;
        auto saved = readDayFile(s.dir.report(Today));
        ASSERT_TRUE(saved);
        EXPECT_EQ((*saved)[0].count, CountValue{2.0}) << k.name;
    }
}

TEST(Recovery, ALongJournalWithNothingUnsavedStartsAfreshAndIsKept)
{
    Counting c(12);
    c.plus(0);
    c.key(Qt::Key_S);
    c.crash();
    const fs::path journal = journalPath(c.context.folder);
    const QByteArray saved = readBytes(journal);
    QByteArray big;
    // Repeats a settled journal until it is over 1 MiB (1 << 20 bytes), so its length grows while
    // nothing in it is unsaved.
    while (big.size() <= (1 << 20))
        big += saved;
    c.dir.writeBytes(JournalFileName.toStdString(), big);
    c.restart({});
    EXPECT_TRUE(c.prompts.asked.empty());
    // The long journal leaves its usual name without a question, and the copy set aside is the
    // same byte for byte.
    EXPECT_FALSE(fs::exists(journal));
    ASSERT_EQ(c.keptAside().size(), 1u);
    EXPECT_EQ(readBytes(c.keptAside()[0]), big);
}

TEST(Recovery, AJournalWhoseDayFileIsGoneIsRefusedAndKeptAside)
{
    Counting c(12);
    c.plus(0);
    c.crash();
    // The presses were counted on this file, so without it the journal has nothing to be replayed
    // on.
    fs::remove(c.dir.report(Today));
    c.restart({});
    EXPECT_TRUE(c.asked("yesNo").isEmpty());
    // The operator is told that the day cannot be read instead of being offered a recovery that
    // could not work.
    ASSERT_EQ(c.asked("message").size(), 1);
    EXPECT_TRUE(c.asked("message")[0].contains("無法讀取")) << c.asked("message")[0].toStdString();
    EXPECT_EQ(c.keptAside().size(), 1u);
}
