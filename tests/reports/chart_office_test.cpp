// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Charts drawn by a real LibreOffice: they reach the Excel 97 file, come back
// when it is opened again, and a chart drawn again over the same table
// replaces the one before.
#include "export_fixture.h"
#include "office_fixture.h"
#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"
#include "reports/ranking_export.h"
#include "reports/report_export.h"
#include "support/test_data.h"

#include <QTemporaryDir>

namespace morrowby {
namespace {

class OfficeCharts : public test::SharedOffice {
protected:
    // A ranking-like table: header in row 2, ten rows of texts and counts.
    static void writeTable(Application& app)
    {
        app.range("B2")->setValue(QStringLiteral("問題形容"));
        app.range("C2")->setValue(QStringLiteral("次數"));
        for (int r = 3; r <= 12; ++r) {
            app.range(QStringLiteral("B%1").arg(r))->setValue(QStringLiteral("問題 %1").arg(r));
            app.range(QStringLiteral("C%1").arg(r))->setValue(15 - r);
        }
    }
};

TEST_F(OfficeCharts, BarsSurviveExcel97AndDrawingAgainReplacesThem)
{
    Application& app = *office;
    app.newWorkbook(2);
    writeTable(app);
    app.activeSheet()->putChart({ChartKind::Bars, QStringLiteral("B2:C12"), false, QStringLiteral("E2:L13"),
                                 QStringLiteral("Morrowby累積排行")});
    EXPECT_EQ(app.activeSheet()->chartRanges(), QStringList{QStringLiteral("B2:C12")});
    app.saveWorkbookAs(1, file("圖表.xls"));
    app.closeAll();

    app.openWorkbook(file("圖表.xls"));
    EXPECT_EQ(app.worksheet(1)->chartRanges(), QStringList{QStringLiteral("B2:C12")});
    EXPECT_TRUE(app.worksheet(2)->chartRanges().isEmpty());
    // Written again after the reopening: one chart, not two.
    app.worksheet(1)->putChart({ChartKind::Bars, QStringLiteral("B2:C12"), false, QStringLiteral("E2:L13"), {}});
    app.saveWorkbookAs(1, file("圖表.xls"));
    app.closeAll();
    app.openWorkbook(file("圖表.xls"));
    EXPECT_EQ(app.worksheet(1)->chartRanges(), QStringList{QStringLiteral("B2:C12")});
}

TEST_F(OfficeCharts, LinesOfRowsAndAChartOfAnotherTableStayApart)
{
    Application& app = *office;
    app.newWorkbook(1);
    app.range("B2")->setValue(QStringLiteral("10-14-1999"));
    app.range("C2")->setValue(QStringLiteral("10-15-1999"));
    for (int r = 3; r <= 5; ++r) {
        app.range(QStringLiteral("A%1").arg(r))->setValue(QStringLiteral("問題 %1").arg(r));
        app.range(QStringLiteral("B%1").arg(r))->setValue(r);
        app.range(QStringLiteral("C%1").arg(r))->setValue(2 * r);
    }
    app.range("H21")->setValue(QStringLiteral("甲"));
    app.range("I20")->setValue(QStringLiteral("次數"));
    app.range("I21")->setValue(2);
    auto sheet = app.activeSheet();
    sheet->putChart({ChartKind::Bars, QStringLiteral("H20:I21"), false, QStringLiteral("K20:N30"), {}});
    sheet->putChart(
        {ChartKind::Lines, QStringLiteral("A2:C5"), true, QStringLiteral("E2:L13"), QStringLiteral("Morrowby")});
    app.saveWorkbookAs(1, file("折線.xls"));
    app.closeAll();

    app.openWorkbook(file("折線.xls"));
    QStringList ranges = app.worksheet(1)->chartRanges();
    ranges.sort();
    EXPECT_EQ(ranges, (QStringList{QStringLiteral("A2:C5"), QStringLiteral("H20:I21")}));
}

// Every export that draws a chart, each saved as Excel 97 by an office of
// its own and opened again through the suite's office: one chart on the
// sheet written, drawn from the table just written; a sheet written again
// keeps one.
class ExportCharts : public OfficeCharts {
protected:
    // The charts of each sheet of a saved workbook, sheet by sheet.
    std::vector<QStringList> chartsIn(const fs::path& book)
    {
        office->openWorkbook(book);
        std::vector<QStringList> charts;
        for (int i = 1; i <= office->sheetCount(); ++i)
            charts.push_back(office->worksheet(i)->chartRanges());
        office->closeAll();
        return charts;
    }
    static QStringList one(const char* range) { return {QString::fromLatin1(range)}; }

    test::TempProgramFolder dir;
    ScriptedPrompts prompts;
    ExportSetting setting{dir.folder(), prompts, libreOfficeFactory()};
};

TEST_F(ExportCharts, RankingSheetOfEveryEntry)
{
    for (const char* name : {"Score.xls", "累積排行.xls"})
        fs::copy_file(test::installationReport() / toPath(QString::fromUtf8(name)),
                      dir.report(QString::fromUtf8(name)));
    test::FakeRankingView view;
    for (int k = 0; k < 10; ++k) {
        view.texts[k] = QStringLiteral("如何設定第 %1 項？").arg(k + 1);
        view.counts[k] = QString::number(30 - k);
    }
    view.days = {"10-15-1999.sco"};
    view.archiveFolder = dir.folder().score();
    const fs::path book = dir.report(RankingWorkbook);

    rankingOldSheet(view, setting);
    rankingOldSheet(view, setting);
    std::vector<QStringList> charts = chartsIn(book);
    ASSERT_EQ(charts.size(), 1u) << prompts.messages().join("\n").toStdString();
    EXPECT_EQ(charts[0], one("B2:C12")) << "written twice, one chart";

    rankingNewSheet(view, setting);
    charts = chartsIn(book);
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0], one("B2:C12"));
    EXPECT_EQ(charts[1], one("B2:C12"));

    rankingNewBook(view, setting);
    charts = chartsIn(book);
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0], one("B2:C12"));
    EXPECT_EQ(prompts.messages(), QStringList(4, DoneMessage));
}

TEST_F(ExportCharts, ReportAndTodaysDaySheet)
{
    for (const char* name : {"score1.xls", "格式一.xls", "sample.xls"})
        fs::copy_file(test::installationReport() / toPath(QString::fromUtf8(name)),
                      dir.report(QString::fromUtf8(name)));
    test::FakeReportView view;
    for (int q = 0; q < TableCapacity; ++q)
        view.texts[q] = QStringLiteral("問題 %1").arg(q + 1);
    for (int d = 0; d < 3; ++d) {
        view.days << QStringLiteral("10-1%1-1999.sco").arg(d + 3);
        dir.writeDayFile(view.days.back(), std::vector<double>(12, double(d + 1)));
    }
    const fs::path report = dir.report(ReportWorkbook);
    reportNewSheet(view, setting, 12);
    view.days.removeLast();
    reportOldSheet(view, setting, 12);
    std::vector<QStringList> charts = chartsIn(report);
    ASSERT_GE(charts.size(), 1u);
    // Ten of the twelve questions, all of equal totals: the first ten.
    EXPECT_EQ(charts[0], one("A2:C12")) << "the report of two days replaced the one of three";

    // The daily log: today's sheet added (from the template), then written again.
    const auto table = test::tableOf({1, 2, 0, 3, 4, 0, 0, 5, 6, 0, 7, 8});
    const QString today = QStringLiteral("10-15-1999");
    fs::copy_file(dir.report(LogTemplateFileName), dir.report(DailyLogFileName));
    ASSERT_EQ(exportDailyLog(table, dir.folder(), today, prompts, libreOfficeFactory()).taken, DailyLogCase::Add);
    ASSERT_EQ(exportDailyLog(table, dir.folder(), today, prompts, libreOfficeFactory()).taken, DailyLogCase::Update);
    charts = chartsIn(dir.report(DailyLogFileName));
    ASSERT_GE(charts.size(), 2u);
    EXPECT_EQ(charts[0], one("B2:C14")) << "today's sheet, first";
    for (std::size_t i = 1; i < charts.size(); ++i)
        EXPECT_TRUE(charts[i].isEmpty()) << "sheet " << i + 1;
    EXPECT_EQ(prompts.messages(), QStringList(4, DoneMessage));
}

} // namespace
} // namespace morrowby
