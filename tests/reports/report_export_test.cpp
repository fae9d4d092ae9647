// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export_fixture.h"
#include "reports/report_export.h"
#include "chart_checks.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Runs the three report entries, new sheet, old sheet and new book, against a faked view, scripted
// prompts and a faked office that logs its calls. A test builds a fixture, changes its days,
// files, answers or failures, runs an entry, then reads the saved workbook back and compares
// cells, messages and calls. The fixture's constructor must have run first, since it writes the
// workbook, the template and the day files that the entries read. Bytes taken before a run show
// whether the workbook on disk was left alone.
const QStringList ThreeDays{"10-14-1999.sco", "10-15-1999.sco", "11-02-1999.sco"};

// A plain struct built inside the tests, not a gtest fixture class, so one test can hold several
// independent sessions, such as one for each entry in a loop.
struct ReportExport : ExportSession {
    FakeReportView view;

    ReportExport()
    {
        // The archive folder must be the session's own score1 folder, because the new book tests
        // look for the archived copies there.
        view.archiveFolder = dir.folder().score1();
        for (int q = 0; q < TableCapacity; ++q)
            view.texts[q] = QStringLiteral("問題 %1").arg(q + 1);
        view.days = ThreeDays;
        // day d holds count d * 10 + q for question q
        for (int d = 0; d < 3; ++d) {
            // Counts differ by day and by question, so a swapped row or column shows up. The first
            // day holds 10 to 21, a total of 186; the third holds 30 to 41, a total of 426.
            std::vector<double> counts;
            for (int q = 0; q < 12; ++q)
                counts.push_back((d + 1) * 10 + q);
            dir.writeDayFile(ThreeDays[d], counts);
        }
        MemoryWorkbook wb;
        wb.sheets.push_back(sheetWith("報表一", {{"A1", "舊"}}));
        // E7 and Z50 lie inside A1:Z50, while A51 and AA1 lie one row and one column outside it.
        // They tell an exact clearing from one that is too small or too large.
        wb.sheets.push_back(sheetWith(
            "報表二", {{"A1", "舊"}, {"Z50", "舊 Z50"}, {"A51", "舊 A51"}, {"AA1", "舊 AA1"}, {"E7", "舊 E7"}}));
        // Sheets count from 1 here, so 2 is the second sheet, which is wb.sheets[1] when read
        // back.
        wb.activeSheet = 2;
        put(ReportWorkbook, wb);
        // F1 lies outside the columns A to D of a three-day report, so it survives the writing and
        // shows that a workbook came from the template.
        put(ReportTemplate, MemoryWorkbook{{sheetWith("範本", {{"F1", "範本"}})}, 1});
    }

    // Must stay in step with the counts the constructor writes. Both day and q count from 0:
    // count(1, 4) is 24, expected in C7.
    static double count(int day, int q) { return (day + 1) * 10 + q; }

    // Holds only for a run with 12 questions and the constructor's days and texts. Question q
    // stands in row q + 3, so the last is in row 14; row 15 stays blank and the totals go to row
    // 16.
    void expectTwelveQuestionsThreeDays(const MemorySheet& s) const
    {
        EXPECT_EQ(s.text("A1"), "Morrowby");
        EXPECT_EQ(s.value("A2"), CellValue{});
        for (int q = 0; q < 12; ++q)
            EXPECT_EQ(s.text(QStringLiteral("A%1").arg(q + 3)), view.texts[q]);
        EXPECT_EQ(s.value("A15"), CellValue{});
        EXPECT_EQ(s.text("A16"), "總計");
        const QString columns = "BCD";
        for (int d = 0; d < 3; ++d) {
            const QString c = columns[d];
            // The heading is the first ten characters of the file name: "10-14-1999.sco" gives
            // "10-14-1999".
            EXPECT_EQ(s.value(c + "2"), CellValue{ThreeDays[d].left(10)});
            double total = 0;
            for (int q = 0; q < 12; ++q) {
                EXPECT_EQ(s.value(c + QString::number(q + 3)), CellValue{count(d, q)})
                    << (c + QString::number(q + 3)).toStdString();
                total += count(d, q);
            }
            EXPECT_EQ(s.value(c + "15"), CellValue{});
            EXPECT_EQ(s.value(c + "16"), CellValue{total});
        }
        // E is the first column after the third day, so a date here would mean a day too many.
        EXPECT_EQ(s.value("E2"), CellValue{});
    }
};

} // namespace

TEST(ReportExportNewSheet, LaysTheReportOutOnANewSheet)
{
    ReportExport t;
    reportNewSheet(t.view, t.setting, 12);
    const MemoryWorkbook wb = t.report(ReportWorkbook);
    // The new sheet goes in before the active one and becomes active itself, so the active number
    // stays 2 while the old second sheet moves to third. The assertion is fatal because the lines
    // below index into the sheets.
    ASSERT_EQ(wb.sheetNames(), QStringList({"報表一", "Sheet3", "報表二"}));
    EXPECT_EQ(wb.activeSheet, 2);
    t.expectTwelveQuestionsThreeDays(wb.sheets[1]);
    EXPECT_EQ(wb.sheets[2].text("E7"), "舊 E7");
    EXPECT_EQ(t.prompts.messages(), QStringList{DoneMessage});
    EXPECT_EQ(t.view.progressRuns, 1);
    EXPECT_EQ(t.office.running, 0);
    // the body in blocks: questions, "總計", dates, the counts of every day,
    // the day totals, the title
    EXPECT_EQ(t.written(), QStringList({"A3:A14", "A16", "B2:D2", "B3:D14", "B16:D16", "A1"}));
}

TEST(ReportExportNewSheet, DayColumnsAsListedUpToTwentyFive)
{
    ReportExport t;
    // Without days the texts and the total label are still written. With 5 questions the label
    // moves up to row 9, one blank row after the last text in row 7.
    t.view.days.clear();
    reportNewSheet(t.view, t.setting, 5);
    MemorySheet s = t.report(ReportWorkbook).sheets[1];
    EXPECT_EQ(s.text("A7"), "問題 5");
    EXPECT_EQ(s.text("A9"), "總計");
    EXPECT_EQ(s.value("B2"), CellValue{});
    EXPECT_EQ(s.cells.size(), 7u); // title, five questions, "總計"

    // more days than questions: every day has its date
    ReportExport u;
    u.view.days.clear();
    // One day more than the 25 columns from B to Z can hold; the last must be dropped.
    for (int d = 0; d < 26; ++d) {
        const QString name = QStringLiteral("10-%1-1999.sco").arg(d + 1, 2, 10, QLatin1Char('0'));
        // The first count is the day's own number and the other four are 1, so day d has the total
        // d + 4, and a column in the wrong place is noticed.
        u.dir.writeDayFile(name, {double(d), 1, 1, 1, 1});
        u.view.days << name;
    }
    reportNewSheet(u.view, u.setting, 5);
    s = u.report(ReportWorkbook).sheets[1];
    for (int d = 0; d < 25; ++d) {
        // d = 0 gives B and d = 24 gives Z, the last column a day may use.
        const QString c = QChar(u'B' + d);
        EXPECT_EQ(s.text(c + "2"), u.view.days[d].left(10));
        EXPECT_EQ(s.value(c + "3"), CellValue{double(d)});
        EXPECT_EQ(s.value(c + "9"), CellValue{double(d + 4)});
    }
    for (const auto& [at, cell] : s.cells)
        EXPECT_LE(at.second, 26) << "column " << at.second;
    // The dropped day brings no message of its own.
    EXPECT_EQ(u.prompts.messages(), QStringList{DoneMessage});
}

TEST(ReportExportOldSheet, EmptiesA1ToZ50OfTheActiveSheetFirst)
{
    ReportExport t;
    reportOldSheet(t.view, t.setting, 12);
    const MemoryWorkbook wb = t.report(ReportWorkbook);
    ASSERT_EQ(wb.sheetNames(), QStringList({"報表一", "報表二"}));
    const MemorySheet& s = wb.sheets[1];
    t.expectTwelveQuestionsThreeDays(s);
    // E7 lies right of the three-day table, so nothing in the report overwrites it; only the
    // clearing can have emptied it.
    EXPECT_EQ(s.value("E7"), CellValue{});
    EXPECT_EQ(s.value("Z50"), CellValue{});
    EXPECT_EQ(s.text("A51"), "舊 A51");
    EXPECT_EQ(s.text("AA1"), "舊 AA1");
    // The clearing must come before the other writes, or it would wipe the report just laid out.
    EXPECT_EQ(t.written().first(), "A1:Z50");
    EXPECT_TRUE(t.office.callsOf("Worksheets.Add").empty());
}

TEST(ReportExportNewBook, ArchivesTheReportAndStartsFromTheTemplate)
{
    ReportExport t;
    for (int i = 0; i < 7; ++i)
        t.office.putWorkbook(t.dir.folder().score1() / toPath(QStringLiteral("%1.xls").arg(i, 3, 10, QLatin1Char('0'))),
                             MemoryWorkbook::withSheets(1));
    // Agrees with the files 000.xls to 006.xls made above, which leaves 007 as the next name to
    // propose.
    t.view.archived = 7;
    // Read before the run, because the export replaces the workbook and the archive must equal the
    // old bytes.
    const QByteArray before = readBytes(t.dir.report(ReportWorkbook));
    const QByteArray blank = readBytes(t.dir.report(ReportTemplate));

    reportNewBook(t.view, t.setting, 12);

    ASSERT_EQ(t.prompts.asked.front().kind, "input");
    EXPECT_EQ(t.prompts.asked.front().text, ArchiveNamePrompt);
    EXPECT_EQ(t.prompts.asked.front().proposed, "007");
    EXPECT_EQ(t.titled.inputTitles, QStringList{QString()});
    // No answer was scripted, so the proposed name is the one used.
    EXPECT_EQ(readBytes(t.dir.folder().score1() / "007.xls"), before);
    EXPECT_EQ(readBytes(t.dir.report(ReportTemplate)), blank);
    const MemoryWorkbook wb = t.report(ReportWorkbook);
    ASSERT_EQ(wb.sheetNames(), QStringList{"範本"});
    EXPECT_EQ(wb.sheets[0].text("F1"), "範本");
    t.expectTwelveQuestionsThreeDays(wb.sheets[0]);
    EXPECT_EQ(t.view.refreshes, 1);
    EXPECT_EQ(t.view.archived, 8);
    EXPECT_TRUE(t.office.callsOf("Worksheets.Add").empty());
    EXPECT_EQ(t.prompts.messages(), QStringList{DoneMessage});

    // An empty answer gives up the export: the prompt proposes 008, but no file is added and the
    // office is not started a second time.
    t.prompts.inputs = {""};
    reportNewBook(t.view, t.setting, 12);
    EXPECT_EQ(t.prompts.asked.back().proposed, "008");
    EXPECT_EQ(t.office.started, 1); // the empty answer started nothing
    EXPECT_EQ(xlsFilesIn(t.dir.folder().score1()), 8);
}

TEST(ReportExport, EveryEntryDrawsOneLineChartOfTheReportBesideIt)
{
    struct Entry {
        const char* what;
        void (*run)(ReportView&, const ExportSetting&, int);
        int sheet; // the sheet written, from 0
    };
    // The new sheet takes the place of the active second sheet and the old sheet entry writes into
    // that one, hence index 1 for both; the new book has just the template's sheet, index 0.
    for (const Entry& e : {Entry{"new sheet", reportNewSheet, 1}, Entry{"old sheet", reportOldSheet, 1},
                           Entry{"new book", reportNewBook, 0}}) {
        SCOPED_TRACE(e.what);
        ReportExport t;
        e.run(t.view, t.setting, 12);
        const MemoryWorkbook wb = t.report(ReportWorkbook);
        ASSERT_GT(int(wb.sheets.size()), e.sheet);
        // Dates across row 2, question texts down column A: a line per question.
        expectOneChartBesideTheTable(t.office, wb.sheets[std::size_t(e.sheet)], ChartKind::Lines, "A2:D14", true);
    }
    ReportExport t;
    reportOldSheet(t.view, t.setting, 12);
    // A second run on the same sheet with two days must replace the chart, not add another, and
    // its range must shrink from column D to C.
    t.view.days = ThreeDays.mid(0, 2);
    reportOldSheet(t.view, t.setting, 12);
    const MemoryWorkbook wb = t.report(ReportWorkbook);
    ASSERT_EQ(wb.sheets[1].charts.size(), 1u);
    EXPECT_EQ(wb.sheets[1].charts.front().data, "A2:C14");
    // Without a day there is nothing to draw.
    t.view.days.clear();
    reportNewSheet(t.view, t.setting, 12);
    EXPECT_TRUE(t.report(ReportWorkbook).sheets[1].charts.empty());
}

TEST(ReportExportNewBook, ABadNameOrAFailedCopyStopsBeforeTheOffice)
{
    ReportExport t;
    const QByteArray before = readBytes(t.dir.report(ReportWorkbook));
    // The name holds path separators and would lead out of the archive folder, so it is refused
    // and the message repeats it.
    t.prompts.inputs = {"..\\Report\\格式一"};
    reportNewBook(t.view, t.setting, 12);
    // With the folder gone the copy cannot be made. The single scripted answer is used up, so this
    // run takes the proposal, and the message names 000.xls.
    fs::remove_all(t.dir.folder().score1());
    reportNewBook(t.view, t.setting, 12);
    const QStringList m = t.prompts.messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].contains("..\\Report\\格式一"));
    EXPECT_TRUE(m[1].contains(toQString(t.dir.folder().score1() / "000.xls")));
    EXPECT_EQ(t.office.started, 0);
    EXPECT_EQ(t.view.progressRuns, 0);
    EXPECT_EQ(readBytes(t.dir.report(ReportWorkbook)), before);
}

TEST(ReportExport, FormatTwoIsRefusedWithoutOpeningAWorkbook)
{
    ReportExport t;
    // Formats count from 0 here, so 1 is the second format.
    t.view.format = 1;
    const QByteArray before = readBytes(t.dir.report(ReportWorkbook));
    reportNewSheet(t.view, t.setting, 12);
    reportOldSheet(t.view, t.setting, 12);
    EXPECT_EQ(t.prompts.messages(), QStringList({WrongFormatMessage, WrongFormatMessage}));
    EXPECT_EQ(t.view.progressRuns, 2);
    // Unlike a locked workbook, a wrong format is noticed after the office is up: each of the two
    // runs makes it visible, yet opens no workbook and calls no Quit.
    EXPECT_EQ(t.office.callsOf("Application.Visible").size(), 2u);
    EXPECT_TRUE(t.office.callsOf("Workbooks.Open").empty());
    EXPECT_TRUE(t.office.callsOf("Application.Quit").empty());
    EXPECT_EQ(t.office.running, 0); // released all the same
    EXPECT_EQ(readBytes(t.dir.report(ReportWorkbook)), before);
}

TEST(ReportExport, UnreadableOrShortDayFilesLeaveTheirMissingCountsEmpty)
{
    ReportExport t;
    t.dir.writeDayFile("10-15-1999.sco", {7, 8, 9, 10, 11});                                // 5 of 12 questions
    // The missing day keeps its place in column D, which moves 11-02 to column E.
    t.view.days = {"10-14-1999.sco", "10-15-1999.sco", "10-16-1999.sco", "11-02-1999.sco"}; // 10-16 is missing
    reportNewSheet(t.view, t.setting, 12);

    const MemorySheet s = t.report(ReportWorkbook).sheets[1];
    EXPECT_EQ(s.value("C3"), CellValue{7.0});
    EXPECT_EQ(s.value("C7"), CellValue{11.0});
    for (int row = 8; row <= 14; ++row) {
        EXPECT_EQ(s.value(QStringLiteral("C%1").arg(row)), CellValue{}) << row;
        EXPECT_EQ(s.value(QStringLiteral("D%1").arg(row)), CellValue{}) << row;
    }
    // A short file still gets a total of what it holds: 7 + 8 + 9 + 10 + 11 = 45.
    EXPECT_EQ(s.value("C16"), CellValue{45.0});
    EXPECT_EQ(s.text("D2"), "10-16-1999");
    EXPECT_EQ(s.value("D3"), CellValue{});
    EXPECT_EQ(s.value("D16"), CellValue{}) << "a day not read has no total, as it has no counts";
    EXPECT_EQ(s.value("E3"), CellValue{30.0}); // the day after is read in full
    EXPECT_EQ(s.value("E16"), CellValue{426.0});

    const QStringList m = t.prompts.messages();
    ASSERT_EQ(m.size(), 2);
    // One message names both faulty days, and it comes before the closing one.
    EXPECT_TRUE(m[0].contains("10-15-1999.sco"));
    EXPECT_TRUE(m[0].contains("10-16-1999.sco"));
    EXPECT_FALSE(m[0].contains("10-14-1999.sco"));
    EXPECT_EQ(m[1], DoneMessage);
}

TEST(ReportExport, AListedNameOutsideTheReportFolderIsNotRead)
{
    ReportExport t;
    // The file exists and is complete, so an empty B3 can only come from the name being refused,
    // not from a failed read.
    t.dir.writeDayFile("../Temp/10-15-1999.sco", std::vector<double>(12, 5.0));
    t.view.days = {"../Temp/10-15-1999.sco"};
    reportNewSheet(t.view, t.setting, 12);
    const MemorySheet s = t.report(ReportWorkbook).sheets[1];
    EXPECT_EQ(s.value("B3"), CellValue{});
    EXPECT_TRUE(t.prompts.messages().front().contains("../Temp/10-15-1999.sco"));
}

// The ranking counts any file that the file list shows; the report reads the
// same files, odd characters and blanks in the name included.
TEST(ReportExport, ADayFileTheRankingCountsIsReadAsWell)
{
    ReportExport t;
    const QString name = "10-15-1999 早:晚 .sco";
    t.dir.writeDayFile(name, std::vector<double>(12, 5.0));
    t.view.days = {name};
    reportNewSheet(t.view, t.setting, 12);
    const MemorySheet s = t.report(ReportWorkbook).sheets[1];
    EXPECT_EQ(s.value("B3"), CellValue{5.0});
    EXPECT_EQ(s.value("B16"), CellValue{60.0});
    EXPECT_EQ(t.prompts.messages(), QStringList{DoneMessage});
}

TEST(ReportExport, AFailingStepIsSkippedAndTheRestRuns)
{
    ReportExport t;
    // Fails one question text, one date and one day total, a cell from three different parts of
    // the report.
    t.office.failWhen = [](const SpreadsheetCall& c) {
        return c.op == "Range.Value" && (c.address == "A3" || c.address == "C2" || c.address == "D16");
    };
    reportOldSheet(t.view, t.setting, 12);
    const MemorySheet s = t.report(ReportWorkbook).sheets[1];
    EXPECT_EQ(s.value("A3"), CellValue{});
    // The loss stays with the failing cell: the neighbours A4 and C3 are still filled.
    EXPECT_EQ(s.text("A4"), "問題 2");
    EXPECT_EQ(s.value("C2"), CellValue{});
    EXPECT_EQ(s.value("C3"), CellValue{20.0});
    EXPECT_EQ(s.value("D16"), CellValue{});
    EXPECT_EQ(s.value("D15"), CellValue{});
    EXPECT_EQ(s.text("A1"), "Morrowby");
    EXPECT_EQ(t.prompts.messages(), QStringList{DoneMessage});

    ReportExport u; // not even the workbook opens: the export ends there with the open's reason
    u.office.failing = {"Workbooks.Open"};
    const QByteArray before = readBytes(u.dir.report(ReportWorkbook));
    reportNewSheet(u.view, u.setting, 12);
    EXPECT_EQ(readBytes(u.dir.report(ReportWorkbook)), before);
    ASSERT_EQ(u.prompts.messages().size(), 1);
    EXPECT_TRUE(u.prompts.messages()[0].startsWith("無法開啟活頁簿")) << u.prompts.messages()[0].toStdString();
    EXPECT_TRUE(u.prompts.messages()[0].contains("Workbooks.Open")) << u.prompts.messages()[0].toStdString();
    EXPECT_TRUE(u.office.callsOf("Range.Value").empty());
    EXPECT_TRUE(u.office.callsOf("Workbooks.Item.SaveAs").empty());
    // The office did start here, so it must be quit once even though the workbook never opened.
    EXPECT_EQ(u.office.callsOf("Application.Quit").size(), 1u);
}

TEST(ReportExport, AnOfficeThatCannotStartIsToldAndNothingIsWritten)
{
    ReportExport t;
    t.office.startFails = true;
    const QByteArray before = readBytes(t.dir.report(ReportWorkbook));
    reportNewSheet(t.view, t.setting, 12);
    const QStringList m = t.prompts.messages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("找不到試算表程式"));
    EXPECT_EQ(readBytes(t.dir.report(ReportWorkbook)), before);
}

// A missing report workbook: the sheet entries name it and the entry that
// makes a new one; the new book entry begins one from the template with
// nothing to archive.
TEST(ReportExport, AMissingWorkbookIsNamedOrBegunAnew)
{
    for (auto entry : {reportNewSheet, reportOldSheet}) {
        ReportExport t;
        fs::remove(t.dir.report(ReportWorkbook));
        entry(t.view, t.setting, 12);
        // A fatal assertion inside a helper only leaves the helper; this macro makes it end the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(t.expectMissingWorkbookTold(ReportWorkbook));
    }
    ReportExport t;
    fs::remove(t.dir.report(ReportWorkbook));
    reportNewBook(t.view, t.setting, 12);
    for (const auto& a : t.prompts.asked)
        EXPECT_NE(a.kind, "input") << "no archive name is asked for";
    ASSERT_EQ(t.prompts.messages().size(), 2);
    const QString message = t.prompts.messages()[0];
    EXPECT_TRUE(message.contains("不需要備份") && message.contains(ReportTemplate)) << message.toStdString();
    EXPECT_EQ(t.prompts.messages()[1], DoneMessage);
    EXPECT_EQ(xlsFilesIn(t.dir.folder().score1()), 0);
    const MemoryWorkbook wb = t.report(ReportWorkbook);
    EXPECT_EQ(wb.sheets[0].text("F1"), "範本");
    t.expectTwelveQuestionsThreeDays(wb.sheets[0]);
}

// A workbook that is read-only, or that another office holds, is refused
// before any office starts, by every export that would write it; nothing
// is archived or written.
TEST(ReportExport, AReadOnlyOrLockedWorkbookIsRefusedBeforeTheOffice)
{
    // make brings a fresh session's workbook into the refused state, and says is a text the
    // message must hold besides the workbook's path.
    struct Case {
        const char* name;
        std::function<void(ReportExport&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"read-only",
         [](ReportExport& t) {
             fs::permissions(t.dir.report(ReportWorkbook),
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "唯讀"},
        {"held by the user's office",
         [](ReportExport& t) {
             // LibreOffice marks an open document with a file of this name pattern beside it. The
             // user name is among its comma-separated fields, and the message must pass it on.
             t.dir.writeBytes(fs::path("Report") / ".~lock.格式一.xls#",
                              ",Mei,ws-07,22.12.2026 07:40,file:///home/mei/.config/libreoffice/4;");
         },
         "Mei"},
    };
    for (const auto& c : cases)
        for (auto entry : {reportNewSheet, reportOldSheet, reportNewBook}) {
            // A new session for each pairing of case and entry, since the changed permissions or
            // the lock file would carry over into the next run.
            ReportExport t;
            c.make(t);
            const QByteArray before = readBytes(t.dir.report(ReportWorkbook));
            entry(t.view, t.setting, 12);
            ASSERT_EQ(t.prompts.messages().size(), 1) << c.name;
            const QString message = t.prompts.messages()[0];
            EXPECT_TRUE(message.contains(toQString(t.dir.report(ReportWorkbook))) && message.contains(c.says))
                << c.name << ": " << message.toStdString();
            EXPECT_EQ(t.office.started, 0) << c.name;
            EXPECT_EQ(readBytes(t.dir.report(ReportWorkbook)), before) << c.name;
            EXPECT_EQ(xlsFilesIn(t.dir.folder().score1()), 0) << c.name;
        }
}
