#include "stats_window_fixture.h"

#include <QGroupBox>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace morrowby;
using namespace morrowby::test;

namespace {

struct TopTenCase {
    const char* name;
    std::vector<double> counts; // questions 1 .. n
    std::vector<int> ranked;    // question numbers shown in ranks 1 .. 10 (0: empty rank)
};

void PrintTo(const TopTenCase& c, std::ostream* os)
{
    *os << c.name;
}


class TopTen : public ::testing::TestWithParam<TopTenCase> {};

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QImage pdfPicture(const QString& pdf, const QString& stem)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, stem});
    p.waitForFinished(30000);
    return QImage(stem + QStringLiteral(".png"));
}

// The screen layout that the printout changes and must give back.
void expectScreenLayout(frmScore& w, QSize design)
{
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.size(), design);
    EXPECT_EQ(w.Frame1()->pos(), QPoint(0, 0));
    EXPECT_TRUE(w.Command1()->isVisible());
    EXPECT_TRUE(w.Command2()->isVisible());
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(w.txtCnt(k)->hasFrame()) << k;
    EXPECT_NE(w.palette().color(QPalette::Window), QColor(Qt::white));
}

} // namespace

TEST_P(TopTen, RanksTheCountsOnScreen)
{
    const TopTenCase& c = GetParam();
    StatsSession s;
    s.loadToday(day(c.counts));
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        EXPECT_EQ(w.windowTitle(), "十大問題排行");
        for (int k = 0; k < 10; ++k) {
            const int q = c.ranked[k];
            EXPECT_EQ(w.Label1(k)->text(), QStringList({"第一名", "第二名", "第三名", "第四名", "第五名", "第六名",
                                                        "第七名", "第八名", "第九名", "第十名"})[k]);
            EXPECT_EQ(w.labQues(k)->text(), q ? QStringLiteral("問題 %1").arg(q) : QString()) << "rank " << k + 1;
            EXPECT_EQ(w.txtCnt(k)->text(), q ? QString::number(c.counts[q - 1]) : QString()) << "rank " << k + 1;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopTen,
    ::testing::Values(
        TopTenCase{"AllZero", std::vector<double>(12, 0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        TopTenCase{"FivesAndThrees", {5, 3, 5, 3, 5, 0, 0, 0, 0, 0, 0, 0}, {1, 3, 5, 4, 2, 6, 7, 8, 9, 10}},
        TopTenCase{"OnlyTheLastCounted", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {12, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        TopTenCase{"TwosOnesThrees", {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 3, 3}, {11, 12, 4, 5, 1, 2, 3, 8, 9, 10}},
        TopTenCase{"Ascending", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
        TopTenCase{"FewerThanTen", {1, 3, 2}, {2, 3, 1, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TopTenWindow, ShowsUnsavedCountsAndTheDateOncePerOpening)
{
    StatsSession s;
    s.loadToday(day({0, 0, 0}));
    click(s.main.cmdAdd(2));
    click(s.main.cmdAdd(2));
    click(s.main.cmdAdd(1));
    for (int opening = 0; opening < 2; ++opening)
        s.inWindow<frmScore>(6, [&](frmScore& w) {
            EXPECT_EQ(w.Frame1()->title(), "爬行榜 10-15-1999");
            EXPECT_EQ(w.labQues(0)->text(), "問題 3");
            EXPECT_EQ(w.txtCnt(0)->text(), "2");
            EXPECT_EQ(w.labQues(1)->text(), "問題 2");
            click(w.Command2());
            EXPECT_FALSE(w.isVisible()) << "返回系統 closes the window";
        });
    EXPECT_EQ(readBytes(s.dir.report("10-15-1999.sco")), encodeDayFile(day({0, 0, 0})).value())
        << "the window writes nothing";
}

TEST(TopTenWindow, PrintsTheRankingAsTextAndGivesTheLayoutBack)
{
    StatsSession s;
    std::vector<double> counts;
    for (int n = 1; n <= 12; ++n)
        counts.push_back(n * 10);
    s.loadToday(day(counts));
    QTemporaryDir out;
    const QString pdf = out.filePath("ranking.pdf");
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        const QSize design = w.size();
        w.pdfOutput = pdf;
        click(w.Command1());
        EXPECT_TRUE(s.prompts.messages().isEmpty()) << s.prompts.messages().join("\n").toStdString();
        expectScreenLayout(w, design);
    });

    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("爬行榜 10-15-1999")) << text.toStdString();
    const QStringList ranks{"第一名", "第二名", "第三名", "第四名", "第五名", "第六名", "第七名", "第八名", "第九名", "第十名"};
    for (int k = 0; k < 10; ++k) {
        const int q = 12 - k;
        // Each rank on its own line with its question and count.
        const QRegularExpression line(QStringLiteral("%1\\s+問題 %2\\s+%3").arg(ranks[k]).arg(q).arg(q * 10));
        EXPECT_TRUE(text.contains(line)) << ranks[k].toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains("列印排行")) << "the buttons are hidden on paper";
    EXPECT_FALSE(text.contains("返回系統"));

    // The paper has a white background, also around the frame.
    const QImage page = pdfPicture(pdf, out.filePath("page"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() - 3), QColor(Qt::white));
}

TEST(TopTenWindow, FailedPrintSaysSoAndGivesTheLayoutBack)
{
    StatsSession s;
    s.loadToday(day({1, 2}));
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        const QSize design = w.size();
        w.pdfOutput = QString::fromStdString((s.dir.root() / "no such folder" / "x.pdf").string());
        click(w.Command1());
        ASSERT_EQ(s.prompts.messages().size(), 1);
        EXPECT_TRUE(s.prompts.messages()[0].contains("排行沒有列印")) << s.prompts.messages()[0].toStdString();
        expectScreenLayout(w, design);
        EXPECT_TRUE(w.isVisible());
    });
}

TEST(TopTenWindow, WithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer; the test would print on it";
    StatsSession s;
    s.loadToday(day({1, 2}));
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        const QSize design = w.size();
        click(w.Command1());
        ASSERT_EQ(s.prompts.messages().size(), 1);
        EXPECT_TRUE(s.prompts.messages()[0].contains("找不到預設的印表機"));
        expectScreenLayout(w, design);
    });
}
