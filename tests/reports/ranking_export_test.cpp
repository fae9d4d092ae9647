// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export_fixture.h"
#include "reports/ranking_export.h"
#include "chart_checks.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Runs the three ranking entries (new sheet, old sheet, new book) against an office in memory and
// checks the saved workbook, the messages, the archive folder and the recorded office calls. The
// fixture builds a program folder with a two-sheet workbook and a starter, and a fake view with
// ten places and three days. Each test makes its own fixture object, changes the view, the answers
// or the failures of the office first, then runs an entry and reads the workbook back. Later tests
// cover the failures: a refused step, a failed save, a linked file and an office that does not
// start.
struct RankingExport : ExportSession {
    FakeRankingView view;

    RankingExport()
    {
        // refreshArchive counts the files of this folder, and the next proposed archive name
        // follows from that count, so it has to be the folder the copies go to.
        view.archiveFolder = dir.folder().score();
        for (int k = 0; k < 10; ++k) {
            view.texts[k] = QStringLiteral("問題 %1").arg(k + 1);
            // Counts from 20 down to 11, as text, the way the view gives them.
            view.counts[k] = QString::number(20 - k);
        }
        // Two days of one month and one of the next: the date list becomes 1999/10/14,15,11/2.
        view.days = {"10-14-1999.sco", "10-15-1999.sco", "11-02-1999.sco"};
        // The workbook as the operator left it: two sheets, the second active,
        // with cells outside the ranking table filled.
        MemoryWorkbook wb;
        // A first sheet that is not active shows whether an entry picks the active sheet or simply
        // the first one.
        wb.sheets.push_back(sheetWith("一月", {{"A1", "舊 A1"}}));
        wb.sheets.push_back(sheetWith("二月",
                                      {{"A1", "舊 A1"},
                                       {"C1", "舊 C1"},
                                       {"D3", "舊 D3"},
                                       {"A13", "舊 A13"},
                                       {"B14", "舊 B14"},
                                       {"A15", "舊 A15"},
                                       {"B3", "舊 B3"},
                                       {"A14", "舊 A14"}}));
        // Counted from 1, while the sheets vector is indexed from 0: this is sheets[1].
        wb.activeSheet = 2;
        put(RankingWorkbook, wb);
        // The sheet name and the text in D1 mark the starter, so a new book can be recognised as a
        // copy of it.
        put(RankingStarter, MemoryWorkbook{{sheetWith("起始", {{"D1", "起始表"}})}, 1});
    }

    // Compares with the view's current captions and texts but with the fixture's own counts and
    // days, so it fits only tests that leave those as the constructor set them.
    void expectRankingOn(const MemorySheet& s) const
    {
        EXPECT_EQ(s.text("B1"), "Morrowby累積排行");
        EXPECT_EQ(s.text("A2"), "名次");
        EXPECT_EQ(s.text("B2"), "問題形容");
        EXPECT_EQ(s.text("C2"), "次數");
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(s.text(QStringLiteral("A%1").arg(k + 3)), view.captions[k]);
            EXPECT_EQ(s.text(QStringLiteral("B%1").arg(k + 3)), view.texts[k]);
            // The text "20" from the view has to arrive as the number 20; the last place, k = 9,
            // puts 11 in C12.
            EXPECT_EQ(s.value(QStringLiteral("C%1").arg(k + 3)), CellValue{double(20 - k)});
        }
        EXPECT_EQ(s.text("A14"), "1999/10/14,15,11/2");
        const MemoryCell b1 = s.cell("B1");
        EXPECT_EQ(b1.fontColorIndex, 2);
        EXPECT_EQ(b1.interiorColorIndex, 23);
        EXPECT_TRUE(b1.bold);
        for (const char* a : {"A2", "B2", "C2"}) {
            const MemoryCell c = s.cell(a);
            EXPECT_TRUE(c.bold);
            EXPECT_EQ(c.fontColorIndex, 1);
            EXPECT_EQ(c.interiorColorIndex, 24);
        }
    }
};

} // namespace

TEST(RankingExportNewSheet, AddsTheRankingBeforeTheActiveSheetAndSaves)
{
    RankingExport t;
    rankingNewSheet(t.view, t.setting);

    const MemoryWorkbook wb = t.report(RankingWorkbook);
    // The new sheet takes the position of the active one and pushes it back, then is active
    // itself, again as number 2.
    ASSERT_EQ(wb.sheetNames(), QStringList({"一月", "Sheet3", "二月"}));
    EXPECT_EQ(wb.activeSheet, 2);
    t.expectRankingOn(wb.sheets[1]);
    EXPECT_EQ(wb.sheets[2].text("B3"), "舊 B3"); // the old sheet is untouched
    EXPECT_EQ(t.prompts.messages(), QStringList{DoneMessage});
    EXPECT_EQ(t.view.progressRuns, 1);
    EXPECT_EQ(t.office.started, 1);
    // The office was started once and has ended again; an export must leave none running.
    EXPECT_EQ(t.office.running, 0);
    EXPECT_EQ(t.office.callsOf("Application.Visible").size(), 1u);
}

TEST(RankingExportOldSheet, WritesOnlyTheTableCellsOfTheActiveSheet)
{
    RankingExport t;
    t.view.counts[0] = "12.5"; // typed by hand: still a number
    t.view.counts[1] = "很多"; // typed by hand: a text
    t.view.counts[9] = "";     // an empty box empties the cell
    rankingOldSheet(t.view, t.setting);

    const MemoryWorkbook wb = t.report(RankingWorkbook);
    ASSERT_EQ(wb.sheetNames(), QStringList({"一月", "二月"}));
    const MemorySheet& s = wb.sheets[1];
    EXPECT_EQ(s.text("B3"), "問題 1");
    EXPECT_EQ(s.value("C3"), CellValue{12.5});
    EXPECT_EQ(s.value("C4"), CellValue{QStringLiteral("很多")});
    // An empty CellValue, not an empty text.
    EXPECT_EQ(s.value("C12"), CellValue{});
    EXPECT_EQ(s.text("A14"), "1999/10/14,15,11/2");
    // B3 and A14 also held old text but belong to the table, so they are not among the kept cells.
    for (const char* kept : {"A1", "C1", "D3", "A13", "B14", "A15"})
        EXPECT_EQ(s.text(kept), QStringLiteral("舊 ") + kept) << kept;
    EXPECT_EQ(wb.sheets[0].text("A1"), "舊 A1");
    EXPECT_TRUE(t.office.callsOf("Worksheets.Add").empty());
}

TEST(RankingExport, NoListedDayEmptiesTheDateListAndFormatsInOrder)
{
    RankingExport t;
    // A14 starts with an old text, so finding it empty shows that the export cleared it and did
    // not just skip it.
    t.view.days.clear();
    rankingOldSheet(t.view, t.setting);
    EXPECT_EQ(t.report(RankingWorkbook).sheets[1].value("A14"), CellValue{});

    QStringList formats;
    // Picks the formatting calls out of the record in the order they were made; both the order and
    // the ranges are part of the check.
    for (const auto& c : t.office.calls)
        if (c.op.startsWith("Range.Font") || c.op.startsWith("Range.Interior"))
            formats << c.address + " " + c.op + " " + c.arg;
    EXPECT_EQ(formats,
              QStringList({"B1 Range.Font.ColorIndex 2", "B1 Range.Interior.ColorIndex 23", "B1 Range.Font.Bold true",
                           "A2:C2 Range.Font.Bold true", "A2:C2 Range.Font.ColorIndex 1",
                           "A2:C2 Range.Interior.ColorIndex 24"}));
    // the title, then the headings and the ten rows each in one call, A14 last
    EXPECT_EQ(t.written(), QStringList({"B1", "A2:C2", "A3:C12", "A14"}));
}

TEST(RankingExportNewBook, ArchivesTheWorkbookAndStartsANewOneFromTheStarter)
{
    RankingExport t;
    std::vector<QString> trace;
    t.view.trace = &trace;
    // The messages go into the same list as the view's Progress, which makes the order between
    // view and prompts visible.
    t.prompts.onMessage = [&](const QString& m) { trace.push_back(m); };
    // Both files are read before the export: the first must turn up unchanged in the archive, the
    // second must stay as it is.
    const QByteArray before = readBytes(t.dir.report(RankingWorkbook));
    const QByteArray starter = readBytes(t.dir.report(RankingStarter));

    rankingNewBook(t.view, t.setting);

    ASSERT_EQ(t.prompts.asked.front().kind, "input");
    EXPECT_EQ(t.prompts.asked.front().text, ArchiveNamePrompt);
    EXPECT_EQ(t.prompts.asked.front().proposed, "000");
    EXPECT_EQ(t.titled.inputTitles, QStringList{QString()});
    EXPECT_EQ(readBytes(t.dir.root() / "Score" / "000.xls"), before);
    EXPECT_EQ(readBytes(t.dir.report(RankingStarter)), starter);
    const MemoryWorkbook wb = t.report(RankingWorkbook);
    // The sheet name and D1 come from the starter, with the ranking written over the rest.
    ASSERT_EQ(wb.sheetNames(), QStringList{"起始"});
    EXPECT_EQ(wb.sheets[0].text("D1"), "起始表");
    t.expectRankingOn(wb.sheets[0]);
    EXPECT_EQ(t.view.refreshes, 1);
    EXPECT_EQ(trace, (std::vector<QString>{"Progress", DoneMessage})); // animation before the name is asked
    EXPECT_EQ(t.office.running, 0);

    // the next proposal counts the new copy; an existing name is never
    // replaced: the copy takes the next free one, and the message names it
    t.prompts.inputs = {"000"};
    rankingNewBook(t.view, t.setting);
    // The second run ends with three prompts: the question for the name, the notice about the
    // taken name and the closing message. The question is therefore third from the end.
    ASSERT_GE(t.prompts.asked.size(), 3u);
    EXPECT_EQ(t.prompts.asked[t.prompts.asked.size() - 3].proposed, "001");
    EXPECT_EQ(t.prompts.messages().mid(t.prompts.messages().size() - 2),
              (QStringList{"Score 資料夾中已有 000.xls，沒有取代它：目前的活頁簿改存成 000-2.xls。", DoneMessage}));
    EXPECT_EQ(readBytes(t.dir.root() / "Score" / "000.xls"), before);
    // The second copy holds the book that the first run made, with its single sheet from the
    // starter.
    EXPECT_EQ(t.workbook(t.dir.root() / "Score" / "000-2.xls").sheetNames(), QStringList{"起始"});
}

TEST(RankingExportNewBook, AnEmptyAnswerCopiesNothingAndStartsNoOffice)
{
    RankingExport t;
    t.prompts.inputs = {""};
    rankingNewBook(t.view, t.setting);
    EXPECT_EQ(xlsFilesIn(t.dir.folder().score()), 0);
    EXPECT_EQ(t.office.started, 0);
    EXPECT_TRUE(t.prompts.messages().isEmpty());
    // The animation runs before the name is asked, so it has run once even though the export then
    // stops.
    EXPECT_EQ(t.view.progressRuns, 1);
}

TEST(RankingExportNewBook, ANameThatIsNoFileNameIsToldAndNothingHappens)
{
    // A path upwards, a path with a folder, a bare parent folder, a colon and a leading space.
    // Each name gets a session of its own, so files and messages cannot carry over.
    for (const QString& name : {QStringLiteral("../累積排行"), QStringLiteral("a/b"), QStringLiteral(".."),
                                QStringLiteral("x:y"), QStringLiteral(" 000")}) {
        RankingExport t;
        const QByteArray before = readBytes(t.dir.report(RankingWorkbook));
        t.prompts.inputs = {name};
        rankingNewBook(t.view, t.setting);
        // One message in all: the refusal takes the place of the closing message, and the name is
        // not asked for a second time.
        ASSERT_EQ(t.prompts.messages().size(), 1) << name.toStdString();
        EXPECT_TRUE(t.prompts.messages()[0].contains(name));
        EXPECT_EQ(xlsFilesIn(t.dir.folder().score()), 0);
        EXPECT_EQ(t.office.started, 0);
        EXPECT_EQ(readBytes(t.dir.report(RankingWorkbook)), before);
        // With nothing archived there is no reason to count the folder again.
        EXPECT_EQ(t.view.refreshes, 0);
    }
}

TEST(RankingExportNewBook, AFailedCopyNamesTheFileAndStopsBeforeTheOffice)
{
    { // no archive folder
        RankingExport t;
        const QByteArray before = readBytes(t.dir.report(RankingWorkbook));
        // With the folder gone the copy has nowhere to go. The message has to give the full path
        // of the file that could not be written.
        fs::remove_all(t.dir.folder().score());
        rankingNewBook(t.view, t.setting);
        ASSERT_EQ(t.prompts.messages().size(), 1);
        EXPECT_TRUE(t.prompts.messages()[0].contains(toQString(t.dir.folder().score() / "000.xls")));
        EXPECT_EQ(t.office.started, 0);
        // The workbook must survive, because no archived copy of it exists at this point.
        EXPECT_EQ(readBytes(t.dir.report(RankingWorkbook)), before);
    }
}

// Without a workbook there is nothing to archive: the new book is begun
// from the starter at once, no name is asked for, and an archived copy of
// the proposed name stays as it was.
TEST(RankingExportNewBook, NoWorkbookToArchiveBeginsTheNewOneFromTheStarter)
{
    RankingExport t;
    // 000.xls is the name that would be proposed, since the view's count is still 0; a copy made
    // by mistake would therefore meet this file.
    t.office.putWorkbook(t.dir.folder().score() / "000.xls", MemoryWorkbook::withSheets(1, "舊"));
    const QByteArray archived = readBytes(t.dir.folder().score() / "000.xls");
    fs::remove(t.dir.report(RankingWorkbook));
    rankingNewBook(t.view, t.setting);
    for (const auto& a : t.prompts.asked)
        EXPECT_NE(a.kind, "input") << "no archive name is asked for";
    // First the notice, with the path of the workbook and the name of the starter, then the
    // closing message.
    ASSERT_EQ(t.prompts.messages().size(), 2);
    const QString message = t.prompts.messages()[0];
    EXPECT_TRUE(message.contains(toQString(t.dir.report(RankingWorkbook))) && message.contains("不需要備份")
                && message.contains(RankingStarter))
        << message.toStdString();
    EXPECT_EQ(t.prompts.messages()[1], DoneMessage);
    EXPECT_EQ(readBytes(t.dir.folder().score() / "000.xls"), archived);
    const MemoryWorkbook wb = t.report(RankingWorkbook);
    EXPECT_EQ(wb.sheets[0].text("B1"), "Morrowby累積排行");
    EXPECT_EQ(t.office.running, 0);
}

TEST(RankingExport, AFailingStepIsSkippedAndTheRestRuns)
{
    RankingExport t;
    // Refuses two cells inside the table, showing the window, and bold type, so that one run has
    // failures at the start, in the middle and in the formatting.
    t.office.failWhen = [](const SpreadsheetCall& c) {
        return (c.op == "Range.Value" && (c.address == "B3" || c.address == "C12")) || c.op == "Application.Visible"
            || c.op == "Range.Font.Bold";
    };
    rankingNewSheet(t.view, t.setting);
    const MemoryWorkbook wb = t.report(RankingWorkbook);
    ASSERT_EQ(wb.sheets.size(), 3u);
    const MemorySheet& s = wb.sheets[1];
    // The ten rows normally go out in one call, yet a refused cell may cost only itself: C3 beside
    // it and B12 further down are still filled.
    EXPECT_EQ(s.value("B3"), CellValue{});
    EXPECT_EQ(s.text("C3"), "20");
    EXPECT_EQ(s.text("B12"), "問題 10");
    EXPECT_EQ(s.text("A14"), "1999/10/14,15,11/2");
    // Bold comes before the fill for the headings, so the fill shows that the formatting went on
    // after the refusal.
    EXPECT_EQ(s.cell("A2").interiorColorIndex, 24);
    EXPECT_FALSE(s.cell("B1").bold);
    // Skipped steps are not reported; the export still saves and ends with its usual message.
    EXPECT_EQ(t.prompts.messages(), QStringList{DoneMessage});
    EXPECT_EQ(t.office.running, 0);
}

TEST(RankingExport, AMissingWorkbookOrAFailedSaveIsSaidSoNotReportedAsDone)
{
    // Both sheet entries have the same signature, so one loop covers them, with a new session for
    // each.
    for (auto entry : {rankingNewSheet, rankingOldSheet}) {
        RankingExport t;
        fs::remove(t.dir.report(RankingWorkbook));
        entry(t.view, t.setting);
        // A failed ASSERT inside the helper leaves only the helper; the macro makes it end this
        // test too.
        ASSERT_NO_FATAL_FAILURE(t.expectMissingWorkbookTold(RankingWorkbook));
    }

    RankingExport u;
    const QByteArray before = readBytes(u.dir.report(RankingWorkbook));
    // Only the save fails: the file keeps its old bytes, the one message names the workbook, and
    // the office is still told to quit once.
    u.office.failing = {"Workbooks.Item.SaveAs"};
    rankingOldSheet(u.view, u.setting);
    EXPECT_EQ(readBytes(u.dir.report(RankingWorkbook)), before);
    ASSERT_EQ(u.prompts.messages().size(), 1);
    EXPECT_TRUE(u.prompts.messages()[0].contains(RankingWorkbook));
    EXPECT_EQ(u.office.callsOf("Application.Quit").size(), 1u);
}

TEST(RankingExport, ALinkedWorkbookIsRefusedAndStaysALink)
{
    for (auto entry : {rankingNewSheet, rankingOldSheet}) {
        RankingExport t;
        const fs::path real = t.dir.root() / "elsewhere.xls";
        // The real file moves elsewhere and a link takes its name, so the entry finds a workbook
        // at the usual path but reaches it through the link.
        fs::rename(t.dir.report(RankingWorkbook), real);
        fs::create_symlink(real, t.dir.report(RankingWorkbook));
        const QByteArray before = readBytes(real);
        entry(t.view, t.setting);
        ASSERT_EQ(t.prompts.messages().size(), 1);
        EXPECT_TRUE(t.prompts.messages()[0].contains("連結")) << t.prompts.messages()[0].toStdString();
        EXPECT_EQ(t.office.started, 0);
        // Saving over the path could replace the link with a plain file, so both the link and the
        // bytes behind it are checked.
        EXPECT_TRUE(fs::is_symlink(t.dir.report(RankingWorkbook)));
        EXPECT_EQ(readBytes(real), before);
    }
}

TEST(RankingExport, AnOfficeThatCannotStartIsToldAndNothingIsWritten)
{
    RankingExport t;
    t.office.startFails = true;
    const QByteArray before = readBytes(t.dir.report(RankingWorkbook));
    rankingNewSheet(t.view, t.setting);
    rankingOldSheet(t.view, t.setting);
    // Set only now because the two sheet entries ask for no name; this answer is for the new book.
    t.prompts.inputs = {"月底"};
    rankingNewBook(t.view, t.setting);
    const QStringList m = t.prompts.messages();
    ASSERT_EQ(m.size(), 3);
    for (const QString& text : m) {
        EXPECT_TRUE(text.contains("找不到試算表程式")) << text.toStdString();
        EXPECT_NE(text, DoneMessage);
    }
    // the archive copy was made before the office was asked for: it is named
    EXPECT_TRUE(m[2].contains(toQString(t.dir.folder().score() / toPath("月底.xls")))) << m[2].toStdString();
    // A sheet entry makes no archive copy, so its message has no backup to mention.
    EXPECT_FALSE(m[0].contains("備份"));
    // The new book entry also leaves the workbook alone: it is replaced only once an office is
    // there.
    EXPECT_EQ(readBytes(t.dir.report(RankingWorkbook)), before);
}

TEST(RankingExport, EveryEntryDrawsOneBarChartOfTheTableBesideIt)
{
    struct Entry {
        const char* what;
        // The three entries share this signature, so each can be a row of the table.
        void (*run)(RankingView&, const ExportSetting&);
        int sheet; // the sheet written, from 0
    };
    // A new sheet goes in at the place of the active one, index 1, and the old sheet is that
    // active one; a new book has a single sheet, index 0.
    for (const Entry& e : {Entry{"new sheet", rankingNewSheet, 1}, Entry{"old sheet", rankingOldSheet, 1},
                           Entry{"new book", rankingNewBook, 0}}) {
        SCOPED_TRACE(e.what);
        RankingExport t;
        e.run(t.view, t.setting);
        const MemoryWorkbook wb = t.report(RankingWorkbook);
        // Checked before indexing, since a failed export gives back a workbook without sheets.
        ASSERT_GT(int(wb.sheets.size()), e.sheet);
        // The chart takes the question and count columns with their headings, and leaves out the
        // column of places.
        expectOneChartBesideTheTable(t.office, wb.sheets[std::size_t(e.sheet)], ChartKind::Bars, "B2:C12");
        // Named by the earliest and the latest ranked day.
        EXPECT_EQ(wb.sheets[std::size_t(e.sheet)].charts.front().title, "累積排行 10-14-1999 至 11-02-1999");
    }
    // The old sheet written again keeps one chart.
    RankingExport t;
    // Both runs write to the same active sheet, so a chart that was added without removing the
    // earlier one would make two.
    rankingOldSheet(t.view, t.setting);
    rankingOldSheet(t.view, t.setting);
    EXPECT_EQ(t.report(RankingWorkbook).sheets[1].charts.size(), 1u);
}

TEST(CountCell, PlainDecimalNumbersAreNumbersTheRestStaysText)
{
    // A leading minus and a decimal point are accepted, and an empty text gives an empty cell.
    EXPECT_EQ(countCell("42"), CellValue{42.0});
    EXPECT_EQ(countCell("-3"), CellValue{-3.0});
    EXPECT_EQ(countCell("4.5"), CellValue{4.5});
    EXPECT_EQ(countCell(""), CellValue{});
    // Spaces, a thousands comma, an exponent, a formula, a Chinese numeral, a plus sign and a lone
    // point all keep the text exactly as typed.
    for (const char* text : {" 3", "3 ", "1,000", "1e3", "=1+1", "三", "+5", "."})
        EXPECT_EQ(countCell(text), CellValue{QString::fromUtf8(text)}) << text;
}
