// Charts drawn by a real LibreOffice: they reach the Excel 97 file, come back
// when it is opened again, and a chart drawn again over the same table
// replaces the one before.
#include "office_fixture.h"
#include "reports/lo_spreadsheet.h"

#include <QTemporaryDir>

namespace morrowby {
namespace {

class OfficeCharts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (test::haveDisplay())
            office = startLibreOffice().release();
    }
    static void TearDownTestSuite()
    {
        delete office;
        office = nullptr;
    }
    void SetUp() override
    {
        MORROWBY_NEEDS_DISPLAY();
        ASSERT_NE(office, nullptr);
        office->closeAll();
    }
    fs::path file(const char* name) const { return toPath(dir.path()) / toPath(QString::fromUtf8(name)); }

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

    static Application* office;
    QTemporaryDir dir;
};

Application* OfficeCharts::office = nullptr;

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
    sheet->putChart({ChartKind::Lines, QStringLiteral("A2:C5"), true, QStringLiteral("E2:L13"), QStringLiteral("Morrowby")});
    app.saveWorkbookAs(1, file("折線.xls"));
    app.closeAll();

    app.openWorkbook(file("折線.xls"));
    QStringList ranges = app.worksheet(1)->chartRanges();
    ranges.sort();
    EXPECT_EQ(ranges, (QStringList{QStringLiteral("A2:C5"), QStringLiteral("H20:I21")}));
}

} // namespace
} // namespace morrowby
