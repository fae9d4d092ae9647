// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exports as the operator reaches them: the tally window's "累積排行" and
// "格式設定" open their windows, and the "匯入Excle" menu entries write the
// workbooks (here to an office in memory).
#include "stats_window_fixture.h"

#include "reports/ranking_export.h"
#include "reports/report_export.h"

using namespace morrowby;
using namespace morrowby::test;

namespace {

// A session with three saved days, a table of twelve questions for today and the workbooks of both
// exports, each beside the one that a new book is started from.
struct ExportWindows : StatsSession {
    ExportWindows()
    {
        writeThreeDays();
        dir.writeDayFile("10-15-1999.sco", std::vector<double>(12, 0.0));
        // Loading today's file sets the number of questions, so the file has to be written first.
        main.mnuToday()->trigger();
        office.putWorkbook(dir.report(RankingWorkbook), MemoryWorkbook::withSheets(1, "排行"));
        office.putWorkbook(dir.report(RankingStarter), MemoryWorkbook::withSheets(1, "起始"));
        office.putWorkbook(dir.report(ReportWorkbook), MemoryWorkbook::withSheets(1, "報表"));
        // The four workbooks have different sheet names, so a test can tell from a name which of
        // them a sheet was copied from.
        office.putWorkbook(dir.report(ReportTemplate), MemoryWorkbook::withSheets(1, "範本"));
    }
};

} // namespace

TEST(ExportWindows, RankingWindowArchivesAndWritesTheRankingItShows)
{
    ExportWindows s;
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.listDays(w, ThreeDays);
        QTest::mouseClick(w.cmdCul(), Qt::LeftButton);
        // This must follow the click, which fills the rows and would replace the typed text.
        w.txtCnt(1)->setText("很多"); // typed by hand

        // The old ranking workbook is kept as Score/000.xls, and a new one started from the
        // starter takes its place. The ranking goes into the new one, which is why its sheet is
        // called "起始1".
        s.choose(w, w.excelMenu().mnuNewBook);
        ASSERT_EQ(s.prompts.asked.front().proposed, "000");
        EXPECT_EQ(s.workbook(s.dir.root() / "Score" / "000.xls").sheetNames(), QStringList{"排行1"});
        MemoryWorkbook wb = s.workbook(s.dir.report(RankingWorkbook));
        ASSERT_EQ(wb.sheetNames(), QStringList{"起始1"});
        const MemorySheet& sheet = wb.sheets[0];
        EXPECT_EQ(sheet.text("A3"), "第一名");
        EXPECT_EQ(sheet.text("B3"), "問題 3");
        EXPECT_EQ(sheet.value("C3"), CellValue{7.0});
        // Typed text that is no number reaches the cell as text, while the count of the first rank
        // above arrives as a number.
        EXPECT_EQ(sheet.value("C4"), CellValue{QStringLiteral("很多")});
        // The date list names year and month again only where they change: 13 and 14 share
        // "1999/10/", and the second of November adds "11/2".
        EXPECT_EQ(sheet.text("A14"), "1999/10/13,14,11/2");
        EXPECT_EQ(s.prompts.messages(), QStringList{DoneMessage});

        // the window's archive list now counts the copy
        s.prompts.inputs = {""};
        s.choose(w, w.excelMenu().mnuNewBook);
        EXPECT_EQ(s.prompts.asked.back().proposed, "001");

        s.choose(w, w.excelMenu().mnuNewSheet);
        wb = s.workbook(s.dir.report(RankingWorkbook));
        // The new sheet is placed in front of the one already there.
        EXPECT_EQ(wb.sheetNames(), QStringList({"Sheet2", "起始1"}));
    });
    // Checked after the window has closed: each export must have ended the office it started.
    EXPECT_EQ(s.office.running, 0);
}

TEST(ExportWindows, ReportWindowWritesTheListedDaysForTheTablesQuestions)
{
    ExportWindows s;
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        s.listDays(w, ThreeDays);
        // The click takes the question texts from the listed days; the export then uses them as
        // the labels of column A.
        QTest::mouseClick(w.cmdCul(), Qt::LeftButton);
        s.choose(w, w.excelMenu().mnuOldSheet);
    });
    const MemoryWorkbook wb = s.workbook(s.dir.report(ReportWorkbook));
    ASSERT_EQ(wb.sheetNames(), QStringList{"報表1"});
    const MemorySheet& sheet = wb.sheets[0];
    EXPECT_EQ(sheet.text("A1"), "Morrowby");
    EXPECT_EQ(sheet.text("A3"), "問題 1");
    EXPECT_EQ(sheet.text("A14"), "問題 12");
    // The questions start in row 3 and one empty row parts them from the total, so twelve
    // questions put it in row 3 + 12 + 1 = 16.
    EXPECT_EQ(sheet.text("A16"), "總計");
    EXPECT_EQ(sheet.text("B2"), "10-13-1999");
    EXPECT_EQ(sheet.text("D2"), "11-02-1999");
    EXPECT_EQ(sheet.value("C4"), CellValue{6.0});
    // The total of the third listed day over all twelve questions. With three questions, as in the
    // next test, the same day gives 7.
    EXPECT_EQ(sheet.value("D16"), CellValue{8.0});
    EXPECT_EQ(s.prompts.messages(), QStringList{DoneMessage});
}

TEST(ExportWindows, ReportTakesTheQuestionCountOfTheTableWhenItRuns)
{
    ExportWindows s;
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        s.listDays(w, ThreeDays);
        // The texts are taken while the table still has twelve questions, so twelve labels are at
        // hand when the export later needs three.
        QTest::mouseClick(w.cmdCul(), Qt::LeftButton);
        // Today's table shrinks to three questions after the window opened.
        s.dir.writeDayFile("10-15-1999.sco", std::vector<double>(3, 0.0));
        s.main.mnuToday()->trigger();
        // An ASSERT inside the lambda leaves the lambda alone; the checks after the window still
        // run.
        ASSERT_EQ(s.context.table.QuesCount, 3);
        s.choose(w, w.excelMenu().mnuOldSheet);
    });
    const MemoryWorkbook wb = s.workbook(s.dir.report(ReportWorkbook));
    const MemorySheet& sheet = wb.sheets.at(0);
    EXPECT_EQ(sheet.text("A5"), "問題 3");
    // Question 4 has a label from the click but must not be written. Row 6 is now the empty row
    // before the total.
    EXPECT_EQ(sheet.value("A6"), CellValue{});
    EXPECT_EQ(sheet.text("A7"), "總計");
    EXPECT_EQ(sheet.value("D7"), CellValue{7.0});
}
