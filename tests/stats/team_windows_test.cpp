// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The team view through the real windows: desks of the same and of another
// question list, a desk that is missing, one whose Report holds a pipe, one
// on a path with blanks; 全部 and each desk alone in 累積排行 and 格式設定
// (day lists, sums, messages, the CSV with 台別, the report); the desks
// dialog; desks that hang and a reading cancelled; the rising mark. Every
// other desk's folder stays byte for byte as it was.
#include "stats/python_csv.h"
#include "stats/stats_window_fixture.h"
#include "support/folder_snapshot.h"
#include "core/desk_list.h"
#include "reports/report_export.h"
#include "stats/frmDesks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <sys/stat.h>
#include <thread>

namespace morrowby::test {
namespace {

// A desk's program folder with a template and day files.
void makeDesk(const fs::path& root, const DayRecords& list,
              const std::vector<std::pair<QString, std::vector<double>>>& days)
{
    // Creates the desk's root along with Report, so callers can pass a path that does not exist
    // yet.
    fs::create_directories(root / "Report");
    auto write = [&](const QString& name, const DayRecords& records) {
        QFile f(toQString(root / "Report" / toPath(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*encodeDayFile(records));
    };
    write(QStringLiteral("sample.tx_"), list);
    for (const auto& [name, counts] : days) {
        // Starting from a copy of the list gives every day file the same question texts as the
        // desk's sample.tx_; only the counts differ.
        DayRecords records = list;
        // Counts missing at the end become zero: {0, 8} on a list of 12 gives question 2 a count
        // of 8 and the other eleven 0.
        for (std::size_t q = 0; q < records.size(); ++q)
            records[q].count = q < counts.size() ? counts[q] : 0.0;
        write(name, records);
    }
}

// Chooses an entry of the source box in its popup, as the operator does.
void chooseSource(QComboBox* box, const QString& entry)
{
    // findText gives -1 for an entry that is not there, and the assertion stops here before that
    // row is used.
    const int at = box->findText(entry);
    ASSERT_GE(at, 0) << entry.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    // Moving the view's current index only highlights the row. The Return key commits it, so the
    // box changes the way it does for a user, and the last check proves that the choice was taken.
    view->setCurrentIndex(box->model()->index(at, 0));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(box->currentText(), entry);
}

QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

struct TeamSession : StatsSession {
    // Must stay declared before the three paths: members are initialised in order of declaration,
    // and each path is built from desks.path(). The folder and all desks in it are removed with
    // the session.
    QTemporaryDir desks;
    fs::path same = fs::path(desks.path().toStdString()) / "desk with spaces";
    fs::path other = fs::path(desks.path().toStdString()) / "other";
    fs::path pipe = fs::path(desks.path().toStdString()) / "pipe";
    FolderSnapshot before;

    TeamSession()
    {
        // This desk: 12 questions "問題 n"; 10-14 and 10-15 (today) of its own.
        dir.writeDayFile("10-14-1999.sco", std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
        // This desk has a date of its own, 10-13, and shares 10-14 with 本機, so the tests see both
        // a date from one desk and a date summed over two.
        makeDesk(same, test::day({}, 12), {{"10-13-1999.sco", {0, 8}}, {"10-14-1999.sco", {4, 1}}});
        DayRecords renamed = test::day({}, 12);
        // Index 2 is question 3, which is why the message checked below says that the lists differ
        // from 第 3 題 on.
        renamed[2].text = QStringLiteral("別的問題");
        makeDesk(other, renamed, {{"10-14-1999.sco", {0, 0, 50}}});
        // 10-12 exists at this desk alone, so its presence in the day list shows that the pipe
        // beside it did not keep the desk from being read.
        makeDesk(pipe, test::day({}, 12), {{"10-12-1999.sco", {0, 0, 0, 3}}});
        ::mkfifo((pipe / "Report" / "10-11-1999.sco").c_str(), 0600);
        // One desk a line, name and path parted by a tab, so a path may hold blanks. The leading
        // comment matters to the dialog test, and the folder named for 缺 is never created.
        const QByteArray list = "# 我們這一組\n同\t" + QByteArray(same.c_str()) + "\n異\t" + other.c_str() + "\n缺\t"
            + (fs::path(desks.path().toStdString()) / "gone").c_str() + "\n管\t" + pipe.c_str() + "\n";
        dir.writeBytes("desks.txt", list);
        // Taken last, once every desk is complete. A test that adds a desk afterwards has to take
        // it again, or expectDesksUntouched() reports the test's own files.
        before = snapshotFolder(desks.path().toStdString());
    }

    void expectDesksUntouched() const
    {
        EXPECT_EQ(snapshotFolder(desks.path().toStdString()), before) << "other desks' folders are only read";
    }
};

// Follows the same few day files through the source box, the ranking, the CSV and the workbook. 異
// holds 50 for its own question 3, a count large enough to lead the ranking if its list were
// wrongly summed with the others.
TEST(TeamWindows, RanksReportsAndExportsAllDesksAndEachAlone)
{
    TeamSession s;
    s.loadToday(day({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    s.office.putWorkbook(s.dir.report(ReportWorkbook), MemoryWorkbook::withSheets(1, "報表"));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        EXPECT_EQ(w.cboSource()->accessibleName(), "資料來源");
        EXPECT_EQ(entries(w.cboSource()), (QStringList{"本機", "同", "異", "缺", "管", "全部"}));
        EXPECT_EQ(w.cmdDesks()->text(), "其他台…");

        chooseSource(w.cboSource(), "全部");
        EXPECT_EQ(s.prompts.messages().size(), 1)
            << "every listed file was read" << s.prompts.messages().join(u"\n---\n").toStdString();
        // One message carries both problems: 缺 cannot be read and 異 has another question list. 同
        // must not appear in it, since nothing is wrong with that desk.
        const QString told = s.prompts.messages()[0];
        EXPECT_TRUE(told.contains(QStringLiteral("「缺」"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("「異」的問題清單和本機不同，從第 3 題起"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("別的問題")));
        EXPECT_FALSE(told.contains(QStringLiteral("「同」")));
        EXPECT_EQ(w.fleFile()->names(),
                  (QStringList{"10-12-1999.sco", "10-13-1999.sco", "10-14-1999.sco", "10-15-1999.sco"}))
            << "every date of 本機, 同 and 管 once; the pipe is no day";

        s.listDays(w, {"10-13-1999.sco", "10-14-1999.sco", "10-15-1999.sco"});
        EXPECT_EQ(w.lstS()->item(0)->text(), "準備計算以下的檔案   共有: 3 筆");
        click(w.cmdCul());
        // 問題 1: 4 + 1 + 2; 問題 2: 8 + 1; 問題 12: 2 + 1.
        EXPECT_EQ(w.labQues(0)->text(), "問題 2");
        // Boxes are ranked by sum, not by question number: 9 for question 2, 7 for question 1,
        // then 3 for question 12.
        EXPECT_EQ(w.txtCnt(0)->text(), "9");
        EXPECT_EQ(w.labQues(1)->text(), "問題 1");
        EXPECT_EQ(w.txtCnt(1)->text(), "7");
        EXPECT_EQ(w.txtCnt(2)->text(), "3");
        EXPECT_EQ(s.prompts.messages().size(), 1) << "every listed file was read";

        // Queued before the menu is chosen, because the scripted prompt answers the save dialog
        // from this queue as soon as it is asked.
        s.prompts.saveFiles = {toQString(s.dir.root() / "Output" / "team.csv")};
        s.choose(w, w.mnuCsv());
        const QList<QStringList> rows = readWithPython(s.dir.root() / "Output" / "team.csv");
        // A header and 12 questions for each of four pairs of date and desk make 49 rows. Dates
        // with no file at a desk add no rows of zeros.
        ASSERT_EQ(rows.size(), 1 + 4 * 12) << "10-13 同, 10-14 本機 and 同, 10-15 本機";
        EXPECT_EQ(rows[0], (QStringList{"日期", "台別", "題號", "問題形容", "次數"}));
        EXPECT_EQ(rows[1], (QStringList{"1999-10-13", "同", "1", "問題 1", "0"}));
        // Rows 1 to 12 belong to 同 on 10-13, so the first row of 10-14 is 13. Within one date 本機
        // comes before 同, whose block starts at row 25.
        EXPECT_EQ(rows[1 + 12], (QStringList{"1999-10-14", "本機", "1", "問題 1", "1"}));
        EXPECT_EQ(rows[1 + 24], (QStringList{"1999-10-14", "同", "1", "問題 1", "4"}));

        // A desk alone ranks with its own list, its own days only.
        chooseSource(w.cboSource(), "異");
        // 異 is left out of 全部 but can still be read alone, where its own question texts apply and
        // nothing has to match 本機.
        EXPECT_EQ(w.fleFile()->names(), QStringList{"10-14-1999.sco"});
        s.listDays(w, {"10-14-1999.sco"});
        click(w.cmdCul());
        EXPECT_EQ(w.labQues(0)->text(), "別的問題");
        EXPECT_EQ(w.txtCnt(0)->text(), "50");

        // Back to 本機: the report folder as before.
        chooseSource(w.cboSource(), "本機");
        EXPECT_EQ(w.fleFile()->names(), (QStringList{"10-14-1999.sco", "10-15-1999.sco"}));
    });

    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        chooseSource(w.cboSource(), "全部");
        s.listDays(w, {"10-14-1999.sco", "10-15-1999.sco"});
        click(w.cmdCul());
        s.choose(w, w.excelMenu().mnuNewSheet);
    });
    const MemoryWorkbook wb = s.workbook(s.dir.report(ReportWorkbook));
    // The workbook put there at the start had one sheet; the report adds a second, which stands
    // first and is therefore sheets[0].
    ASSERT_EQ(wb.sheets.size(), 2u);
    EXPECT_EQ(wb.sheets[0].text("B2"), "10-14-1999");
    EXPECT_EQ(wb.sheets[0].value("B3"), CellValue{5.0}) << "本機 1 + 同 4";
    // Column C is 10-15, a date that only 本機 has: today's count of 2 for question 1.
    EXPECT_EQ(wb.sheets[0].value("C3"), CellValue{2.0});
    // 本機 gives 1 + 2 = 3 and 同 gives 4 + 1 = 5 on 10-14, together 8. The 50 of 異 is not in it.
    EXPECT_EQ(wb.sheets[0].value("B16"), CellValue{8.0}) << "the day's total over the desks";
    EXPECT_EQ(wb.sheets[0].text("A3"), "問題 1");
    s.expectDesksUntouched();
}

TEST(TeamWindows, WithoutDesksTxtThereIsOnlyThisDesk)
{
    // The plain session, because the constructor of TeamSession writes a desks.txt. With no desks
    // the box offers 本機 alone, without 全部.
    StatsSession s;
    s.writeThreeDays();
    s.loadToday(day(std::vector<double>(12, 0.0)));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        EXPECT_EQ(entries(w.cboSource()), QStringList{"本機"});
        s.listDays(w, ThreeDays);
        click(w.cmdCul());
        EXPECT_EQ(w.txtCnt(0)->text(), "7");
        EXPECT_TRUE(w.txtCnt(0)->toolTip().isEmpty());
    });
    EXPECT_TRUE(s.prompts.messages().isEmpty());
    EXPECT_FALSE(fs::exists(s.dir.root() / "Temp" / "day-sums.cache")) << "this desk alone reads as before";
}

TEST(TeamWindows, TheDesksDialogWritesDesksTxt)
{
    TeamSession s;
    s.loadToday(day(std::vector<double>(12, 0.0)));
    const fs::path added = fs::path(s.desks.path().toStdString()) / "new desk";
    makeDesk(added, day({}, 12), {{"10-10-1999.sco", {6}}});
    // The new desk lies below the same temporary folder, so the snapshot is renewed to include it
    // before the dialog runs.
    s.before = snapshotFolder(s.desks.path().toStdString());
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.prompts.folders = {toQString(added / "Report")}; // the Report folder stands for its desk
        // Answers are used up in the order of the questions: the first names the added desk, the
        // second renames 同. Swapping the clicks below would swap the names.
        s.prompts.inputs = {QStringLiteral("新台"), QStringLiteral("台中")};
        // Has to be armed before cmdDesks is clicked: that click does not return until the dialog
        // closes, so only a timer inside the dialog's own event loop can work it.
        whenModal(
            [&](QWidget* dialog) {
                auto* d = qobject_cast<frmDesks*>(dialog);
                ASSERT_TRUE(d);
                EXPECT_EQ(d->windowTitle(), "其他台設定");
                EXPECT_EQ(d->lstDesks()->count(), 4);
                click(d->cmdAddDesk());
                d->lstDesks()->setCurrentRow(0);
                click(d->cmdRenameDesk()); // 同 becomes 台中
                // Adding put the new desk at the end and renaming moved nothing, so row 1 is still
                // 異. The four desks left are 台中, 缺, 管 and 新台.
                d->lstDesks()->setCurrentRow(1);
                click(d->cmdRemoveDesk()); // 異 goes
                click(d->cmdOK());
            },
            QStringLiteral("frmDesks"));
        click(w.cmdDesks());
        EXPECT_EQ(entries(w.cboSource()), (QStringList{"本機", "台中", "缺", "管", "新台", "全部"}));
    });
    const DeskList list = readDeskList(s.dir.folder());
    EXPECT_TRUE(list.problems.isEmpty());
    ASSERT_EQ(list.desks.size(), 4u);
    // Renaming changes the name only; the desk keeps its path.
    EXPECT_EQ(list.desks[0], (Desk{QStringLiteral("台中"), s.same}));
    // The path stored is the desk's root, although the folder chosen in the prompt was the Report
    // folder inside it.
    EXPECT_EQ(list.desks[3], (Desk{QStringLiteral("新台"), added}));
    EXPECT_TRUE(readBytes(s.dir.root() / "desks.txt").startsWith("#"));
    // The old file had a comment of its own: it is kept whole in Temp.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(s.dir.root() / "Temp"))
        if (entry.path().filename().string().starts_with("desks-"))
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(readBytes(kept[0]).startsWith("# 我們這一組\n同\t"));
    ASSERT_FALSE(s.prompts.messages().isEmpty());
    // The operator is told where the old file went: the last message holds the full path of the
    // copy.
    EXPECT_TRUE(s.prompts.messages().last().contains(toQString(kept[0])));
    s.expectDesksUntouched();
}

// desks.txt written by another program while the dialog is open: 確定
// leaves that file as it is, says why, and the dialog stays open.
TEST(TeamWindows, TheDesksDialogDoesNotWriteOverAChangeMadeMeanwhile)
{
    TeamSession s;
    s.loadToday(day(std::vector<double>(12, 0.0)));
    const QByteArray meanwhile = "北\t" + QByteArray(s.same.c_str()) + "\n";
    // Declared outside the window's lambda because the dialog has gone by the time it is checked.
    bool stayedOpen = false;
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        whenModal(
            [&](QWidget* dialog) {
                auto* d = qobject_cast<frmDesks*>(dialog);
                ASSERT_TRUE(d);
                d->lstDesks()->setCurrentRow(1);
                // Gives 確定 a change to save, so that leaving the file alone is a refusal and not
                // merely a lack of anything to write.
                click(d->cmdRemoveDesk());
                // The order is the point: the dialog has already read the old list, and the file
                // changes before 確定 is clicked.
                s.dir.writeBytes("desks.txt", meanwhile);
                click(d->cmdOK());
                stayedOpen = d->isVisible();
                // Closes the dialog that 確定 left open; without it the click on cmdDesks would
                // never return and the test would hang.
                click(d->cmdCancel());
            },
            QStringLiteral("frmDesks"));
        click(w.cmdDesks());
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(readBytes(s.dir.root() / "desks.txt"), meanwhile);
    ASSERT_FALSE(s.prompts.messages().isEmpty());
    EXPECT_TRUE(s.prompts.messages().last().contains(QStringLiteral("被別的程式改過了")));
}

// A drive on which one desk hangs, or every read is slow.
class HangingDrive : public DayFileAccess {
public:
    // Compared with the start of the Report path as plain text; left empty, no desk hangs.
    std::string hangUnder;
    std::chrono::milliseconds delay{0};
    Result<QStringList> listDays(const fs::path& report) override
    {
        // rfind from position 0 tests for a prefix without searching further. The sleep of 1500 ms
        // is well past the deadline of 300 ms that the test sets, yet short enough for the listing
        // to end by itself.
        if (!hangUnder.empty() && report.native().rfind(hangUnder, 0) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return DayFileAccess::listDays(report);
    }
    Failure read(DayRecordsReader& reader, const NativePath& path, int count) override
    {
        // Nothing can cut this sleep short, so a cancelled reading returns early only if the
        // window does not wait for the read in progress.
        std::this_thread::sleep_for(delay);
        return DayFileAccess::read(reader, path, count);
    }
};

TEST(TeamWindows, ADeskThatHangsIsNamedAndAReadingCanBeCancelled)
{
    TeamSession s;
    auto drive = std::make_shared<HangingDrive>();
    drive->hangUnder = s.same.native();
    // Drive and deadline are put into the context before the window is made, so its first listing
    // already goes through them.
    s.context.dayFiles = drive;
    s.context.deskDeadline = std::chrono::milliseconds(300);
    s.loadToday(day({2}, 12));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        chooseSource(w.cboSource(), "全部");
        ASSERT_EQ(s.prompts.messages().size(), 1) << s.prompts.messages().join(u"\n---\n").toStdString();
        EXPECT_TRUE(s.prompts.messages()[0].contains(QStringLiteral("「同」"))) << "named as not answering";
        // 10-13 is missing because only 同 has it; 10-14 stays because 本機 has a file of that date
        // too.
        EXPECT_EQ(w.fleFile()->names(), (QStringList{"10-12-1999.sco", "10-14-1999.sco", "10-15-1999.sco"}));
        s.listDays(w, {"10-14-1999.sco", "10-15-1999.sco"});
        click(w.cmdCul());
        // 1 on 10-14 and 2 today. With the 4 of 同 it would be 7, so a desk that did not answer
        // adds nothing to the sum.
        EXPECT_EQ(w.txtCnt(0)->text(), "3") << "本機 1 + 2";

        // A slow reading of a day not read before: "取消" stands where
        // "開始計算" was, and ends it.
        s.listDays(w, {"10-12-1999.sco"});
        drive->delay = std::chrono::milliseconds(2000);
        bool sawCancel = false;
        // Fires while the click on cmdCul is still running, which works only because the window
        // keeps handling events during a reading. The state is noted before cancelling, since
        // cancelling restores the controls.
        QTimer::singleShot(100, &w, [&] {
            sawCancel = w.isReading() && w.cmdCancel()->isVisible() && !w.cmdCul()->isVisible()
                && !w.fleFile()->isEnabled() && w.pb()->isVisible();
            click(w.cmdCancel());
        });
        const auto started = std::chrono::steady_clock::now();
        // A text that no computation produces, so a box that was cleared or filled again would
        // show at once.
        w.txtCnt(0)->setText(QStringLiteral("typed"));
        click(w.cmdCul());
        // A single read takes 2000 ms, so ending within 1500 ms shows that cancelling did not wait
        // for it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
        EXPECT_TRUE(sawCancel);
        EXPECT_EQ(w.txtCnt(0)->text(), "typed") << "a cancelled computation changes nothing";
        EXPECT_TRUE(w.cmdCul()->isVisible());
        EXPECT_TRUE(w.fleFile()->isEnabled());
    });
    s.expectDesksUntouched();
}

TEST(TeamWindows, AQuestionThatRisesIsMarkedTodayAndOverTheLastListedDate)
{
    TeamSession s;
    // Question 1 usually 2 to 4 a day on this desk; question 2 steady at 10.
    const long long usual[] = {3, 2, 4, 3, 3, 2, 4, 3, 3, 3};
    for (int d = 0; d < 10; ++d)
        s.dir.writeDayFile(QStringLiteral("09-%1-1999.sco").arg(d + 10, 2, 10, QLatin1Char('0')),
                           std::vector<double>{double(usual[d]), 10}, 12);
    s.loadToday(day({14, 11}, 12));
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        EXPECT_EQ(w.labQues(0)->text(), "問題 1");
        // The mark is a label of its own inside the count box, found by its object name, so the
        // box's text stays the bare number.
        auto* mark = w.txtCnt(0)->findChild<QLabel*>(QStringLiteral("labRise"));
        ASSERT_TRUE(mark);
        EXPECT_TRUE(mark->isVisible());
        EXPECT_EQ(mark->text(), "↑");
        EXPECT_EQ(w.txtCnt(0)->text(), "14") << "the count itself stays a number";
        EXPECT_EQ(w.txtCnt(0)->toolTip(), "平常每天約 3 次，今天 14 次");
        EXPECT_FALSE(w.txtCnt(1)->findChild<QLabel*>(QStringLiteral("labRise"))) << "11 against a steady 10 is no rise";
        EXPECT_TRUE(w.txtCnt(1)->toolTip().isEmpty());
    });

    // Over 全部, the last listed date (10-15) against every earlier date of the team.
    s.prompts.asked.clear();
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        chooseSource(w.cboSource(), "全部");
        s.listDays(w, {"10-15-1999.sco"});
        click(w.cmdCul());
        EXPECT_EQ(w.txtCnt(0)->text(), "14");
        // The team's earlier dates add 0 on 10-12, 0 on 10-13 and 1 + 4 = 5 on 10-14 for question
        // 1, and the usual figure still comes to about 3.
        EXPECT_EQ(w.txtCnt(0)->toolTip(), "平常每天約 3 次，10-15-1999 14 次");
        chooseSource(w.cboSource(), "本機");
        click(w.cmdCul());
        EXPECT_TRUE(w.txtCnt(0)->toolTip().isEmpty()) << "this desk alone is ranked as before";
    });
}

} // namespace
} // namespace morrowby::test
