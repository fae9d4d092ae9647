// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ranking and report exports on a real LibreOffice: every export starts
// an office of its own, and every result is read back from the saved file by
// an independent reader.
#include "export_fixture.h"
#include "office_fixture.h"
#include "reports/lo_spreadsheet.h"
#include "reports/ranking_export.h"
#include "reports/report_export.h"
#include "xls_reader.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Runs the ranking and report exports against a real office in a temporary program folder and
// compares the saved .xls files cell by cell. The base fixture copies the installed workbooks into
// the folder and counts how often an export asks for an office; the two derived fixtures add a
// fake view and the checks of a written sheet. Within a test the exports build on each other: each
// one works on the workbook that the step before it saved, so the sheet positions, message counts
// and start counts depend on the order of the steps.
struct OfficeExport : ::testing::Test {
    TempProgramFolder dir;
    ScriptedPrompts prompts;
    int starts = 0;
    // Counts requests, not processes: exportOffice() may lease the same warm office again, and the
    // count still rises. It stays put when an export gives up before it asks for an office.
    ExportSetting setting{dir.folder(), prompts, [this] {
                              ++starts;
                              return exportOffice()();
                          }};

    void SetUp() override
    {
        // The macro skips by returning from the function it stands in, so it has to be here in
        // SetUp itself, ahead of the copying.
        MORROWBY_NEEDS_DISPLAY();
        for (const char* name : {"Score.xls", "累積排行.xls", "score1.xls", "格式一.xls"})
            fs::copy_file(installationReport() / toPath(QString::fromUtf8(name)), dir.report(QString::fromUtf8(name)));
    }
};

QString at(char column, int row)
{
    // Takes a single column letter, so it reaches A to Z: at('A', 3) gives "A3".
    return QString(QChar(column)) + QString::number(row);
}

// Every export ends with its message; anything else (an office that did not
// start) is shown in full.
#define ASSERT_EXPORT_DONE(prompts)                                                                                    \
    ASSERT_EQ((prompts).messages().value((prompts).messages().size() - 1), DoneMessage)                                \
        << (prompts).messages().join(u'\n').toStdString()

struct RankingOffice : OfficeExport {
    FakeRankingView view;

    // The ranking of one export: counts from `top` down, and one day.
    void rank(int top, const QString& day)
    {
        // With top 30 the counts run from 30 down to 21. A different top for each export lets the
        // checks tell which export wrote a sheet.
        for (int k = 0; k < 10; ++k) {
            view.texts[k] = QStringLiteral("如何設定第 %1 項？").arg(k + 1);
            view.counts[k] = QString::number(top - k);
        }
        view.days = {day};
    }
    void expectRanking(const XlsSheet& s, int top, const QString& dates) const
    {
        EXPECT_EQ(s.cell("B1").text, "Morrowby累積排行");
        EXPECT_EQ(s.cell("A2").text, "名次");
        EXPECT_EQ(s.cell("B2").text, "問題形容");
        EXPECT_EQ(s.cell("C2").text, "次數");
        for (int k = 0; k < 10; ++k) {
            // Place k stands in row k + 3, below the title and the headings, so the ten places
            // fill rows 3 to 12.
            EXPECT_EQ(s.cell(at('A', k + 3)).text, view.captions[k]);
            EXPECT_EQ(s.cell(at('B', k + 3)).text, view.texts[k]);
            // The view hands the counts over as text; the saved cell has to hold a number.
            EXPECT_TRUE(s.cell(at('C', k + 3)).isNumber);
            EXPECT_EQ(s.cell(at('C', k + 3)).number, top - k);
        }
        EXPECT_EQ(s.cell("A14").text, dates);
        const XlsCell b1 = s.cell("B1");
        EXPECT_EQ(b1.font, 2);
        EXPECT_EQ(b1.fill, 23);
        EXPECT_TRUE(b1.bold);
        for (const char* h : {"A2", "B2", "C2"}) {
            EXPECT_EQ(s.cell(h).font, 1) << h;
            EXPECT_EQ(s.cell(h).fill, 24) << h;
            EXPECT_TRUE(s.cell(h).bold) << h;
        }
    }
};

} // namespace

TEST_F(RankingOffice, OldSheetNewSheetTwiceAndANewBook)
{
    const fs::path book = dir.report(RankingWorkbook);
    { // the sheet as the operator left it, with cells beside the table
        // This office is started directly and not through the setting, so it does not add to
        // starts. It quits before the export opens the same file.
        auto app = startLibreOffice();
        app->openWorkbook(book);
        // These cells lie around B1, A2:C12 and A14, the cells the export writes, and must come
        // through unchanged.
        for (const char* a : {"A1", "C1", "D3", "A13", "B14", "A15", "F20"})
            app->range(a)->setValue(QStringLiteral("留下 ") + a);
        // B5 is inside the table: expectRanking finds the text of the third place there only if
        // the export wrote over this one.
        app->range("B5")->setValue(QStringLiteral("會被蓋掉"));
        app->saveWorkbookAs(1, book);
        app->quit();
    }

    rank(30, "10-15-1999.sco");
    // Takes the place of the day that rank() set. The list crosses a year, so the year is written
    // again, while the 31st shares its month with the 30th and adds only its day.
    view.days = {"01-02-1999.sco", "12-30-1998.sco", "12-31-1998.sco"};
    rankingOldSheet(view, setting);
    ASSERT_EXPORT_DONE(prompts);
    XlsBook wb = readXls(book);
    ASSERT_EQ(wb.names(), QStringList{"Sheet1"});
    expectRanking(wb.sheets[0], 30, "1999/1/2,1998/12/30,31");
    for (const char* a : {"A1", "C1", "D3", "A13", "B14", "A15", "F20"})
        EXPECT_EQ(wb.sheets[0].cell(a).text, QStringLiteral("留下 ") + a) << a;

    rank(20, "10-14-1999.sco");
    rankingNewSheet(view, setting);
    ASSERT_EXPORT_DONE(prompts);
    rank(10, "10-15-1999.sco");
    rankingNewSheet(view, setting);
    ASSERT_EXPORT_DONE(prompts);
    wb = readXls(book);
    ASSERT_EQ(wb.sheets.size(), 3u);
    // Both new sheets went in front, which leaves the operator's sheet last.
    EXPECT_EQ(wb.sheets[2].name, "Sheet1");
    expectRanking(wb.sheets[0], 10, "1999/10/15"); // the newer one first
    expectRanking(wb.sheets[1], 20, "1999/10/14");
    EXPECT_EQ(wb.selected(), 1);
    EXPECT_EQ(prompts.messages(), QStringList(3, DoneMessage));

    // a new book: the archive is empty, so 000 is proposed and taken
    view.archiveFolder = dir.folder().score();
    // Read before the export, because the archive has to be a byte for byte copy of the workbook
    // and not one saved again by the office.
    const QByteArray previous = readBytes(book);
    rankingNewBook(view, setting);
    ASSERT_EXPORT_DONE(prompts);
    EXPECT_EQ(prompts.asked.back().kind, "message");
    // The last thing asked is the closing message, so the question for the name is the one before
    // it.
    EXPECT_EQ(prompts.asked[prompts.asked.size() - 2].proposed, "000");
    EXPECT_EQ(readBytes(dir.folder().score() / "000.xls"), previous);
    EXPECT_EQ(readXls(dir.folder().score() / "000.xls").sheets.size(), 3u);
    wb = readXls(book);
    // One sheet instead of three shows that the new book began from the starter and not from the
    // old workbook.
    ASSERT_EQ(wb.names(), QStringList{"Sheet1"});
    expectRanking(wb.sheets[0], 10, "1999/10/15");
    EXPECT_TRUE(readXls(dir.report(RankingStarter)).sheets[0].cells.empty());
    // One old sheet, two new sheets and one new book.
    EXPECT_EQ(starts, 4);

    // the next proposal is 001; an empty answer copies nothing and starts nothing
    prompts.inputs = {""};
    rankingNewBook(view, setting);
    EXPECT_EQ(prompts.asked.back().proposed, "001");
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(xlsFilesIn(dir.folder().score()), 1);
}

// Without a cumulative ranking workbook the sheet entries name it and start
// no office; a new book is begun from the starter with nothing archived.
TEST_F(RankingOffice, AMissingWorkbookIsBegunAnewFromTheStarter)
{
    const fs::path book = dir.report(RankingWorkbook);
    fs::remove(book);
    rank(30, "10-15-1999.sco");
    rankingOldSheet(view, setting);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("新增至新的活頁簿")) << prompts.messages()[0].toStdString();
    EXPECT_EQ(starts, 0);

    view.archiveFolder = dir.folder().score();
    rankingNewBook(view, setting);
    ASSERT_EXPORT_DONE(prompts);
    // The refusal of the old sheet entry, the notice that no backup is needed, and the closing
    // message.
    ASSERT_EQ(prompts.messages().size(), 3);
    EXPECT_TRUE(prompts.messages()[1].contains(QStringLiteral("不需要備份"))) << prompts.messages()[1].toStdString();
    EXPECT_EQ(xlsFilesIn(dir.folder().score()), 0);
    const XlsBook wb = readXls(book);
    ASSERT_EQ(wb.names(), QStringList{"Sheet1"});
    expectRanking(wb.sheets[0], 30, "1999/10/15");
    EXPECT_EQ(starts, 1);
}

namespace {

// The report counterpart of RankingOffice: day files with computed counts, so that a cell's value
// tells which day and question it came from.
struct ReportOffice : OfficeExport {
    FakeReportView view;

    ReportOffice()
    {
        // Fills all the texts even when a test exports 12 questions, so a row written beyond the
        // chosen number would show up as text.
        for (int q = 0; q < TableCapacity; ++q)
            view.texts[q] = QStringLiteral("問題 %1").arg(q + 1);
    }
    // Day d holds 100 * (d + 1) + q for question q, for all 51 questions.
    QStringList writeDays(int n)
    {
        QStringList names;
        for (int d = 0; d < n; ++d) {
            // Each month gets 28 days, so every name is a real date: d = 27 gives 01-28-1999.sco
            // and d = 28 gives 02-01-1999.sco.
            const QString name = QStringLiteral("%1-%2-1999.sco")
                                     .arg(d / 28 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(d % 28 + 1, 2, 10, QLatin1Char('0'));
            std::vector<double> counts;
            for (int q = 0; q < TableCapacity; ++q)
                counts.push_back(100 * (d + 1) + q);
            dir.writeDayFile(name, counts);
            names << name;
        }
        return names;
    }
    static double total(int d, int questions)
    {
        // The sum of 100 * (d + 1) + q over the questions. For d = 0 and 12 questions that is 1200
        // + 66 = 1266.
        return questions * 100.0 * (d + 1) + questions * (questions - 1) / 2.0;
    }

    void expectTwelveQuestionsThreeDays(const XlsSheet& s) const
    {
        EXPECT_EQ(s.cell("A1").text, "Morrowby");
        // Neither text nor number means that the corner above the questions is empty.
        EXPECT_FALSE(s.cell("A2").isText || s.cell("A2").isNumber);
        for (int q = 0; q < 12; ++q)
            EXPECT_EQ(s.cell(at('A', q + 3)).text, view.texts[q]);
        // Twelve questions end in row 14; row 15 stays blank and the totals stand in row 16.
        EXPECT_FALSE(s.cell("A15").isText);
        EXPECT_EQ(s.cell("A16").text, "總計");
        for (int d = 0; d < 3; ++d) {
            // Day 0 is in column B, so three days end at D and E2 has to be empty.
            const char c = char('B' + d);
            EXPECT_EQ(s.cell(at(c, 2)).text, view.days[d].left(10));
            for (int q = 0; q < 12; ++q)
                EXPECT_EQ(s.cell(at(c, q + 3)).number, 100 * (d + 1) + q);
            EXPECT_FALSE(s.cell(at(c, 15)).isNumber);
            EXPECT_EQ(s.cell(at(c, 16)).number, total(d, 12));
        }
        EXPECT_FALSE(s.cell("E2").isText);
    }
};

} // namespace

TEST_F(ReportOffice, NewSheetsOldSheetAndANewBook)
{
    const fs::path book = dir.report(ReportWorkbook);
    const QStringList days = writeDays(26);

    view.days = days.mid(0, 3);
    reportNewSheet(view, setting, 12);
    ASSERT_EXPORT_DONE(prompts);
    XlsBook wb = readXls(book);
    ASSERT_EQ(wb.sheets.size(), 2u);
    EXPECT_EQ(wb.sheets[1].name, "Sheet1");
    EXPECT_EQ(wb.selected(), 1);
    expectTwelveQuestionsThreeDays(wb.sheets[0]);

    // 26 days and every question: only columns B to Z, rows down to 55
    view.days = days;
    reportNewSheet(view, setting, 51);
    ASSERT_EXPORT_DONE(prompts);
    wb = readXls(book);
    ASSERT_EQ(wb.sheets.size(), 3u);
    const XlsSheet& wide = wb.sheets[0];
    // Column B holds days[0], so Z holds days[24]; the 26th day would need column AA and is left
    // out.
    EXPECT_EQ(wide.cell("Z2").text, days[24].left(10));
    // 51 questions fill rows 3 to 53, row 54 is blank, and the total of day 24 is 127500 + 1275 =
    // 128775.
    EXPECT_EQ(wide.cell("Z55").number, total(24, 51));
    EXPECT_EQ(wide.cell("A55").text, "總計");
    for (const auto& [address, cell] : wide.cells)
        EXPECT_FALSE(address.startsWith("AA")) << address.toStdString();

    // over the sheet just written: A1:Z50 emptied, the rows below 50 kept
    view.days = days.mid(0, 3);
    reportOldSheet(view, setting, 12);
    ASSERT_EXPORT_DONE(prompts);
    wb = readXls(book);
    ASSERT_EQ(wb.sheets.size(), 3u);
    const XlsSheet& old = wb.sheets[0];
    expectTwelveQuestionsThreeDays(old);
    EXPECT_FALSE(old.cell("Z2").isText);
    EXPECT_FALSE(old.cell("A50").isText);
    EXPECT_FALSE(old.cell("E20").isNumber);
    // Row 51 is the first one below the emptied block. Question q stands in row q + 3, so this is
    // q = 48, whose text is numbered from 1.
    EXPECT_EQ(old.cell("A51").text, "問題 49");
    EXPECT_EQ(old.cell("A55").text, "總計");
    EXPECT_EQ(old.cell("Z55").number, total(24, 51));
    // Day 0, question 50: 100 + 50.
    EXPECT_EQ(old.cell("B53").number, 150);
    expectTwelveQuestionsThreeDays(wb.sheets[1]); // the first report is untouched

    // a new book: the report so far goes to Score1/000.xls
    view.archiveFolder = dir.folder().score1();
    const QByteArray previous = readBytes(book);
    reportNewBook(view, setting, 12);
    ASSERT_EXPORT_DONE(prompts);
    EXPECT_EQ(prompts.asked[prompts.asked.size() - 2].proposed, "000");
    // The archive holds the workbook as it was before this export, byte for byte.
    EXPECT_EQ(readBytes(dir.folder().score1() / "000.xls"), previous);
    wb = readXls(book);
    ASSERT_EQ(wb.names(), QStringList{"Sheet1"});
    expectTwelveQuestionsThreeDays(wb.sheets[0]);
    EXPECT_TRUE(readXls(dir.report(ReportTemplate)).sheets[0].cells.empty());
    EXPECT_EQ(prompts.messages(), QStringList(4, DoneMessage));
    EXPECT_EQ(starts, 4);

    // The archive now holds one file, so 001 is proposed; the empty answer ends the export before
    // an office is asked for.
    prompts.inputs = {""};
    reportNewBook(view, setting, 12);
    EXPECT_EQ(prompts.asked.back().proposed, "001");
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(xlsFilesIn(dir.folder().score1()), 1);
}
