// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The daily log export on the in-memory office: which case a log takes, what
// today's sheet holds, that failing steps are skipped, and the three places
// where the export stops with a message instead.
#include "reports/daily_log_export.h"
#include "reports/memory_spreadsheet.h"
#include "support/temp_program_folder.h"
#include "support/test_data.h"
#include "chart_checks.h"

#include <gtest/gtest.h>

namespace morrowby {
namespace {

using test::tableOf;

// The day each run exports. The lists from days() begin at 10-01-1999 and the longest used here
// ends at 10-10-1999, so this name is in a log only where a test puts it there.
const QString Today = QStringLiteral("10-15-1999");

// A test puts a log, and where needed a template, into the temporary folder through the in-memory
// office, calls run(), then reads the workbook back with saved() and looks at todays(). The
// workbooks are real files on disk, so tests can also compare bytes or remove them. The members
// are public because the arrange steps of the last table of cases reach them through a DailyLog
// reference, which protected access would not allow.
class DailyLog : public ::testing::Test {
public:
    test::TempProgramFolder dir;
    ScriptedPrompts prompts;
    MemoryOffice office;
    // Three questions fill rows 3 to 5 of the day sheet, so C3 is 3 and C5 is 5 in the checks that
    // keep this table.
    QuestionTable table = tableOf({3.0, 0.0, 5.0});

    fs::path log() const { return dir.report(DailyLogFileName); }
    fs::path templ() const { return dir.report(LogTemplateFileName); }
    // The archive is named after the day of the export, not after the days it holds.
    fs::path archive() const { return dir.root() / "Output" / "10-15-1999.xls"; }

    // Writes a log whose sheets have names but no content, replacing an earlier one at the same
    // path. The active sheet counts from 1, while wb.sheets counts from 0.
    void putLog(const QStringList& names, int active = 1)
    {
        MemoryWorkbook wb;
        for (const auto& n : names)
            wb.sheets.push_back(MemorySheet{n, {}, {}});
        wb.activeSheet = active;
        office.putWorkbook(log(), wb);
    }
    // The export turns the first sheet into today's. The second one is there to show that the
    // template's other sheets come along unchanged in name.
    void putTemplate()
    {
        MemoryWorkbook wb;
        wb.sheets.push_back(MemorySheet{LogTemplateSheet, {}, {}});
        wb.sheets.push_back(MemorySheet{QStringLiteral("說明"), {}, {}});
        office.putWorkbook(templ(), wb);
    }
    static QStringList days(int n)
    {
        QStringList names;
        // The day is padded to two digits: days(3) gives 10-01-1999, 10-02-1999 and 10-03-1999.
        for (int i = 1; i <= n; ++i)
            names << QStringLiteral("10-%1-1999").arg(i, 2, 10, QLatin1Char('0'));
        return names;
    }
    DailyLogOutcome run() { return exportDailyLog(table, dir.folder(), Today, prompts, office.factory()); }
    // Returns a copy of the log as it stands on disk. The log must exist, as the result is
    // dereferenced unchecked.
    MemoryWorkbook saved() const { return *office.readWorkbook(log()); }
    // The result points into wb, so the workbook must outlive it. todays(saved()) is good within
    // one expression only; a test that keeps the sheet first keeps the workbook in a variable.
    const MemorySheet& todays(const MemoryWorkbook& wb) const
    {
        const auto* s = wb.sheet(Today);
        // Throwing ends the test with a clear reason instead of dereferencing a null sheet.
        if (!s)
            throw std::runtime_error("no sheet for today");
        return *s;
    }
};

TEST_F(DailyLog, TakesTheCaseThatTheLogCalls)
{
    struct Case {
        const char* what;
        QStringList sheets;
        DailyLogCase expected;
        QStringList after;
    };
    const QStringList three = days(3);
    const QStringList nine = days(9);
    const QStringList ten = days(10);
    // The limit is ten sheets. Nine without today's still take a tenth, ten without today's are
    // archived, and ten that include today's are rewritten in place.
    const std::vector<Case> cases{
        {"three days, a new day: added first", three, DailyLogCase::Add, QStringList{Today} + three},
        {"today already there: rewritten", QStringList{Today} + three, DailyLogCase::Update,
         QStringList{Today} + three},
        {"nine days, a new day: the tenth added", nine, DailyLogCase::Add, QStringList{Today} + nine},
        {"ten days, a new day: a new log from the template",
         ten,
         DailyLogCase::Archive,
         {Today, QStringLiteral("說明")}},
        {"ten days with today's: rewritten, nothing added", QStringList{Today} + nine, DailyLogCase::UpdateFull,
         QStringList{Today} + nine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.asked.clear();
        // Log and template are put anew in each round, because the round before has changed the
        // log.
        putLog(c.sheets);
        putTemplate();
        const auto outcome = run();
        EXPECT_EQ(outcome.taken, c.expected);
        EXPECT_TRUE(outcome.saved);
        EXPECT_EQ(saved().sheetNames(), c.after);
        // In all five cases today's sheet ends up first, so the sheet in front is number 1.
        EXPECT_EQ(saved().activeSheet, 1);
        EXPECT_EQ(todays(saved()).text("C3"), "3");
        // The chart's range is the heading row 2 and the three question rows 3 to 5, with texts in
        // B and counts in C.
        test::expectOneChartBesideTheTable(office, todays(saved()), ChartKind::Bars, "B2:C5");
        EXPECT_EQ(prompts.messages().back(), DoneMessage);
        EXPECT_EQ(office.running, 0);
    }
}

TEST_F(DailyLog, TodaysSheetWrittenAgainKeepsOneChart)
{
    putLog(days(3));
    run();
    // A fourth question makes the second run's table one row longer, so a chart left from the
    // first run would show the old range B2:C5 instead of B2:C6.
    table = tableOf({1.0, 2.0, 3.0, 4.0});
    run();
    const MemoryWorkbook wb = saved();
    test::expectOneChartBesideTheTable(office, todays(wb), ChartKind::Bars, "B2:C6");
    EXPECT_EQ(todays(wb).charts.front().title, "Morrowby(10-15-1999)");
    // The chart belongs to today's sheet alone; the three older days must not gain one.
    for (const auto& s : wb.sheets)
        EXPECT_TRUE(s.name == Today || s.charts.empty()) << s.name.toStdString();
}

TEST_F(DailyLog, TheSheetCountIsReadAgainForEachTest)
{
    // Ten days without today's make the export go through all its tests before it archives.
    putLog(days(10));
    putTemplate();
    run();
    // Once for the sheet search, then once each for the tests A, B and C.
    int beforeArchive = 0;
    // Counting stops at the first SaveAs, which writes the archive, so that counts read later for
    // the new log do not matter.
    for (const auto& c : office.calls) {
        if (c.op == "Workbooks.Item.SaveAs")
            break;
        beforeArchive += c.op == "Sheets.Count";
    }
    EXPECT_EQ(beforeArchive, 4);
}

TEST_F(DailyLog, ArchiveHoldsTheTenDaysAndTheNewLogStartsFromTheTemplate)
{
    putLog(days(10));
    putTemplate();
    MemoryWorkbook before = *office.readWorkbook(log());
    // A mark in A1 of the fifth sheet shows that the archive carries the cells and not just the
    // sheet names.
    before.sheets[4].cells[{1, 1}].value = QStringLiteral("old");
    office.putWorkbook(log(), before);
    // The new log is made from the template but saved under the log's name, so the template file
    // must stay the same byte for byte.
    const QByteArray templateBytes = test::readBytes(templ());

    run();

    // The lines below dereference this result, so the test has to end here if there is no archive.
    ASSERT_TRUE(office.readWorkbook(archive()));
    EXPECT_EQ(office.readWorkbook(archive())->sheetNames(), days(10));
    EXPECT_EQ(office.readWorkbook(archive())->sheets[4].text("A1"), "old");
    EXPECT_EQ(test::readBytes(templ()), templateBytes);
    EXPECT_EQ(prompts.messages().front(), DailyLogArchiveNotice);
    // The notice comes before the archive is written.
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(todays(saved()).text("B1"), "Morrowby(10-15-1999)");
}

TEST_F(DailyLog, DaySheetOfTwelveQuestions)
{
    // The counts include a missing one, for question 4, and a fraction. They add up to 1 + 2 + 4.5
    // + 7 + 1 + 10 = 25.5, the total expected in C16.
    std::vector<CountValue> counts{1.0, 2.0, 0.0, std::nullopt, 4.5, 0.0, 7.0, 0.0, 0.0, 1.0, 0.0, 10.0};
    table = tableOf(counts);
    // A text that starts with an equals sign must be stored as text, not evaluated. Index 1 is
    // question 2, which stands in row 4.
    table.QuesText[1] = QStringLiteral("=SUM(A1:A2) 不是公式");
    putLog(days(2));
    run();
    const MemoryWorkbook book = saved();
    const MemorySheet& s = todays(book);

    EXPECT_EQ(s.text("B1"), "Morrowby(10-15-1999)");
    EXPECT_EQ(s.text("A2"), "題號");
    EXPECT_EQ(s.text("B2"), "問題形容");
    EXPECT_EQ(s.text("C2"), "次數");
    // Question n stands in row n + 2, so row 14 holds question 12, whose count is counts[11].
    for (int r = 3; r <= 14; ++r) {
        SCOPED_TRACE(r);
        // Numbers and counts as numbers, an empty count as 0.
        EXPECT_EQ(s.value(QStringLiteral("A%1").arg(r)), CellValue{double(r - 2)});
        EXPECT_EQ(s.value(QStringLiteral("C%1").arg(r)), CellValue{counts[r - 3].value_or(0.0)});
    }
    EXPECT_EQ(s.value("B4"), CellValue{QStringLiteral("=SUM(A1:A2) 不是公式")});
    // Row 15 stays empty between the last question and the total, and the total row has no text in
    // B.
    for (const char* a : {"A15", "B15", "C15", "B16"})
        EXPECT_EQ(s.value(a), CellValue{}) << a;
    EXPECT_EQ(s.value("A16"), CellValue{QStringLiteral("總計")});
    EXPECT_EQ(s.value("C16"), CellValue{25.5});

    struct Format {
        const char* cell;
        int font, fill;
        bool bold;
    };
    // A3 stands for the question rows, which get no format. B16 is empty yet filled, so the
    // coloured band of the total runs from A to C.
    for (const Format f : std::vector<Format>{{"B1", 2, 23, true},
                                              {"A2", 1, 24, true},
                                              {"B2", 1, 24, true},
                                              {"C2", 1, 24, true},
                                              {"A3", 0, 0, false},
                                              {"A16", 2, 23, false},
                                              {"B16", 0, 23, false},
                                              {"C16", 2, 23, false}}) {
        SCOPED_TRACE(f.cell);
        EXPECT_EQ(s.cell(f.cell).fontColorIndex, f.font);
        EXPECT_EQ(s.cell(f.cell).interiorColorIndex, f.fill);
        EXPECT_EQ(s.cell(f.cell).bold, f.bold);
    }
    // The question texts' column fits them.
    EXPECT_EQ(s.fittedColumns, (std::set<QString>{"B"}));
}

TEST_F(DailyLog, RewritingTodayEmptiesOnlyA1ToC50)
{
    // Today's sheet is second here, so the test also shows that a rewrite leaves it in its place.
    putLog({days(1)[0], Today});
    MemoryWorkbook wb = *office.readWorkbook(log());
    // The pairs are row and column. A1, C40 and C50 lie inside the emptied range, C50 being its
    // last cell; A51 is just below it and D5 just to its right.
    for (auto [r, c] : {std::pair{1, 1}, {40, 3}, {50, 3}, {51, 1}, {5, 4}})
        wb.sheets[1].cells[{r, c}].value = QStringLiteral("old");
    office.putWorkbook(log(), wb);

    table = tableOf({2.0, 2.0});
    EXPECT_EQ(run().taken, DailyLogCase::Update);
    const MemoryWorkbook book = saved();
    const MemorySheet& s = todays(book);
    EXPECT_EQ(s.value("A1"), CellValue{});
    EXPECT_EQ(s.value("C40"), CellValue{});
    EXPECT_EQ(s.value("C50"), CellValue{});
    EXPECT_EQ(s.text("A51"), "old");
    EXPECT_EQ(s.text("D5"), "old");
    // Two questions take rows 3 and 4, row 5 is empty and the total 2 + 2 = 4 is in row 6.
    EXPECT_EQ(s.value("C6"), CellValue{4.0});
    EXPECT_EQ(saved().activeSheet, 2); // activated
}

TEST_F(DailyLog, AFailingStepIsSkippedAndTheNextRuns)
{
    // Each fault picks the office calls that fail. None of them is needed to save the log, so the
    // export must still finish.
    const std::vector<std::pair<QString, std::function<bool(const SpreadsheetCall&)>>> faults{
        {"visibility", [](const auto& c) { return c.op == "Application.Visible"; }},
        {"one name of the sheet search", [](const auto& c) { return c.op == "Sheets.Item.Name" && c.arg == "2"; }},
        {"the title cell", [](const auto& c) { return c.op == "Range.Value" && c.address == "B1"; }},
        {"every format",
         [](const auto& c) { return c.op.startsWith("Range.Font") || c.op.startsWith("Range.Interior"); }},
        {"closing", [](const auto& c) { return c.op == "Workbooks.Close"; }},
    };
    for (const auto& [what, fault] : faults) {
        SCOPED_TRACE(what.toStdString());
        prompts.asked.clear();
        putLog(days(3));
        office.failWhen = fault;
        const auto outcome = run();
        // The fault covers the run alone, so the next round prepares its log with a working
        // office.
        office.failWhen = nullptr;
        EXPECT_EQ(outcome.taken, DailyLogCase::Add);
        EXPECT_TRUE(outcome.saved);
        // Skipped steps are not reported; the operator sees just the closing message.
        EXPECT_EQ(prompts.messages(), QStringList{DoneMessage});
        EXPECT_EQ(todays(saved()).text("C5"), "5");
        EXPECT_EQ(office.running, 0);
    }
    // The title failed but the headings after it were written.
    putLog(days(3));
    office.failWhen = [](const auto& c) { return c.op == "Range.Value" && c.address == "B1"; };
    run();
    // The new sheet had no title before, so the failed write leaves B1 empty.
    EXPECT_EQ(todays(saved()).value("B1"), CellValue{});
    EXPECT_EQ(todays(saved()).text("A2"), "題號");
}

TEST_F(DailyLog, AFailedFinalSaveIsSaidSoNotReportedAsDone)
{
    putLog(days(3));
    const QByteArray before = test::readBytes(log());
    // With three days nothing is archived, so the SaveAs that fails is the one that writes the
    // log.
    office.failing = {QStringLiteral("Workbooks.Item.SaveAs")};
    const auto outcome = run();
    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("無法儲存活頁簿")) << prompts.messages()[0].toStdString();
    EXPECT_TRUE(prompts.messages()[0].contains(DailyLogFileName));
    EXPECT_EQ(test::readBytes(log()), before);
    EXPECT_EQ(office.running, 0);
}

TEST_F(DailyLog, AnArchiveThatCannotBeSavedLeavesTheLogAlone)
{
    putLog(days(10));
    putTemplate();
    // Without the Output folder the archive has nowhere to go. The export must stop there, since
    // going on would replace ten days that were saved nowhere else.
    fs::remove(dir.root() / "Output");
    const QByteArray before = test::readBytes(log());

    const auto outcome = run();

    EXPECT_FALSE(outcome.saved);
    // The notice comes before the attempt to archive, so it is shown even though the attempt
    // fails; the reason follows as the second message.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[0], DailyLogArchiveNotice);
    EXPECT_TRUE(prompts.messages()[1].contains("Output")) << prompts.messages()[1].toStdString();
    EXPECT_TRUE(prompts.messages()[1].contains(DailyLogFileName));
    EXPECT_EQ(test::readBytes(log()), before);
    EXPECT_TRUE(office.callsOf("Workbooks.Open").size() == 1); // the template was never opened
    EXPECT_EQ(office.running, 0);
}

TEST_F(DailyLog, StopsWithAMessageWhenNothingCanBeWritten)
{
    struct Case {
        const char* what;
        std::function<void(DailyLog&)> arrange;
        QString named; // the message names what is missing
    };
    // Each case starts from a full log without today's sheet, so the template is needed, and then
    // breaks one thing.
    const std::vector<Case> cases{
        {"no office", [](DailyLog& t) { t.office.startFails = true; }, QStringLiteral("LibreOffice")},
        {"no daily log workbook", [](DailyLog& t) { fs::remove(t.log()); }, DailyLogFileName},
        {"no log template on the eleventh day", [](DailyLog& t) { fs::remove(t.templ()); }, LogTemplateFileName},
        {"a template that does not open",
         [](DailyLog& t) {
             // The fault looks at the path, so the log itself still opens.
             t.office.failWhen = [](const auto& c) { return c.op == "Workbooks.Open" && c.arg.endsWith("sample.xls"); };
         },
         LogTemplateFileName},
        {"sheets that cannot be counted", [](DailyLog& t) { t.office.failing = {QStringLiteral("Sheets.Count")}; },
         DailyLogFileName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryOffice fresh;
        // A new office drops the faults set by the case before, such as startFails, which would
        // otherwise hide what this case tests.
        std::swap(office, fresh);
        prompts.asked.clear();
        putLog(days(10));
        putTemplate();
        // Taken before arrange, which may remove the log.
        const QByteArray before = test::readBytes(log()).isEmpty() ? QByteArray() : test::readBytes(log());
        c.arrange(*this);
        const auto outcome = run();
        EXPECT_FALSE(outcome.saved);
        ASSERT_FALSE(prompts.messages().isEmpty());
        // The last message is the one checked, because an archive notice may come before it.
        EXPECT_TRUE(prompts.messages().back().contains(c.named)) << prompts.messages().back().toStdString();
        EXPECT_FALSE(prompts.messages().contains(DoneMessage));
        // One case removes the log itself, which leaves nothing to compare.
        if (fs::exists(log())) {
            EXPECT_EQ(test::readBytes(log()), before);
        }
        EXPECT_EQ(office.running, 0);
    }
}

TEST_F(DailyLog, AnOfficeThatDiesMidwayLeavesTheLogAndTheProgram)
{
    putLog(days(3));
    const QByteArray before = test::readBytes(log());
    bool dead = false;
    // From the write to B5, the third question's text, dead stays true and each later call fails
    // as well, the save included. That differs from the single skipped steps above, after which
    // the log is still written.
    office.failWhen = [&](const SpreadsheetCall& c) {
        dead = dead || (c.op == "Range.Value" && c.address == "B5");
        return dead;
    };
    const auto outcome = run();
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(test::readBytes(log()), before);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("無法儲存活頁簿")) << "the operator learns the log was not written";
    // The office must count as ended even though its calls no longer succeed.
    EXPECT_EQ(office.running, 0);
}

} // namespace
} // namespace morrowby
