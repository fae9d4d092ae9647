// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart windows as the operator reaches them: "圖表" of the three
// statistics windows shows what the window ranks, read back from the
// chart's series; "列印" prints the chart with its texts as text; the CSV
// entry of the export menus writes the listed days.
#include "stats_window_fixture.h"

#include "stats/csv_command.h"
#include "stats/frmChart.h"
#include "core/press_journal.h"

#include <QBarCategoryAxis>
#include <QGroupBox>
#include <QRadioButton>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Chart texts are markup; the texts as the operator reads them.
QString shown(QString markup)
{
    markup.remove(QChar(0x200B)); // the marks that keep repeated names apart
    // "&amp;" has to be decoded last. A name written as "&lt;" arrives as "&amp;lt;" and must come
    // out as "&lt;"; decoding the ampersand first would turn it into "<".
    return markup.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

// The names of a chart's category axis, as shown.
QStringList categories(QChart* chart, Qt::Orientation along)
{
    // A missing axis, or one of another type, gives an empty list, so the caller's comparison
    // fails instead of the test crashing.
    const auto axes = chart->axes(along);
    if (axes.isEmpty())
        return {};
    auto* axis = qobject_cast<QBarCategoryAxis*>(axes.front());
    if (!axis)
        return {};
    QStringList names;
    for (const QString& n : axis->categories())
        names << shown(n);
    return names;
}

// What the bar chart shows from top to bottom: "text = count".
QStringList barsOf(QChart* chart)
{
    // When the chart is not built as expected, the reason is returned as the only entry, so it
    // turns up in the failure message of the comparison.
    const auto series = chart->series();
    if (series.size() != 1)
        return {QStringLiteral("%1 series").arg(series.size())};
    auto* bars = qobject_cast<QHorizontalBarSeries*>(series.front());
    if (!bars || bars->barSets().size() != 1)
        return {QStringLiteral("not one horizontal bar set")};
    const QStringList names = categories(chart, Qt::Vertical);
    QBarSet* set = bars->barSets().front();
    // In a horizontal bar chart the count runs along x and the bar's index along y, hence the
    // point (count, index). Mapping it to a position tests the order the operator sees, whichever
    // way the axis runs.
    std::vector<std::pair<double, QString>> placed; // height on screen, bar
    for (int i = 0; i < set->count(); ++i)
        placed.emplace_back(chart->mapToPosition(QPointF(set->at(i), i), bars).y(),
                            names.value(i) + QStringLiteral(" = ") + QString::number(set->at(i)));
    // Pairs compare by their first member, and y grows downwards on screen, so the topmost bar
    // comes first.
    std::sort(placed.begin(), placed.end());
    QStringList out;
    for (const auto& p : placed)
        out << p.second;
    return out;
}

// Returns the chart window found among the children of the window, or null. An ASSERT cannot be
// used in a function that returns a value, so each caller asserts the pointer itself before using
// it.
frmChart* openChart(QWidget& window, QAbstractButton* button)
{
    click(button);
    auto* chart = window.findChild<frmChart*>();
    EXPECT_TRUE(chart && chart->isVisible()) << "圖表 opens the chart window";
    return chart;
}

// What a screen reader is told of a chart of the window.
QString description(const frmChart& chart, const char* view)
{
    const auto* v = chart.findChild<QChartView*>(QString::fromLatin1(view));
    return v ? v->accessibleDescription() : QStringLiteral("(no view %1)").arg(view);
}

// The day files are written in the constructor, so they exist before a test loads today's records
// or opens a window.
struct ChartSession : StatsSession {
    ChartSession() { writeThreeDays(); }
};

} // namespace

// Compares the bars with the ten highest counts, prints the chart and the ranking to separate PDF
// files, and searches both for their texts once the window is done.
TEST(ChartWindows, TopTenAsBarsInRankOrderAndOnPaperAsText)
{
    ChartSession s;
    DayRecords records = day(risingTens());
    records[11].text = QStringLiteral("問題 <b>12</b> & 其他"); // shown as written, not as markup
    s.loadToday(records);
    QTemporaryDir out;
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        const QRect frame = w.Frame1()->geometry();
        // An ASSERT in here returns from the lambda only, not from the test.
        ASSERT_NE(w.cmdChart(), nullptr);
        EXPECT_EQ(w.cmdChart()->text(), "圖表");
        EXPECT_FALSE(frame.intersects(w.cmdChart()->geometry())) << "outside the printed frame";
        EXPECT_FALSE(w.cmdChart()->geometry().intersects(w.Command2()->geometry()));

        frmChart* chart = openChart(w, w.cmdChart());
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->chart()->title(), "十大問題排行 10-15-1999");
        QStringList expected;
        // The counts rise with the question number, so rank k is question 12 - k: k = 0 is the
        // renamed question with 120, k = 9 is question 3 with 30. Questions 1 and 2 must not
        // appear.
        for (int k = 0; k < 10; ++k)
            expected << QStringLiteral("%1 = %2")
                            .arg(k ? QStringLiteral("問題 %1").arg(12 - k) : records[11].text)
                            .arg((12 - k) * 10);
        EXPECT_EQ(barsOf(chart->chart()), expected);
        auto* bars = qobject_cast<QHorizontalBarSeries*>(chart->chart()->series().front());
        EXPECT_EQ(bars->barSets().front()->color(), QColor(0, 102, 204));
        EXPECT_TRUE(bars->isLabelsVisible()) << "each bar shows its count";

        // Set before the click, because the printout is read back from this path below.
        chart->pdfOutput = out.filePath("chart.pdf");
        click(chart->cmdPrint());
        EXPECT_TRUE(s.prompts.messages().isEmpty()) << s.prompts.messages().join("\n").toStdString();

        // The ranking's own printout leaves the new button off the paper.
        w.pdfOutput = out.filePath("ranking.pdf");
        click(w.Command1());
        EXPECT_TRUE(w.cmdChart()->isVisible()) << "back after printing";
    });
    const QString text = pdfText(out.filePath("chart.pdf"));
    EXPECT_TRUE(text.contains("十大問題排行 10-15-1999")) << text.toStdString();
    EXPECT_TRUE(text.contains(records[11].text)) << text.toStdString();
    // Question 12 is let through because its text was replaced above and "問題 12" no longer occurs
    // in it; the full text has its own check, and its count, 120, is still looked for here.
    for (int q = 3; q <= 12; ++q) {
        EXPECT_TRUE(text.contains(QStringLiteral("問題 %1").arg(q)) || q == 12) << q << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QString::number(q * 10))) << q;
    }
    EXPECT_FALSE(pdfText(out.filePath("ranking.pdf")).contains("圖表"));
}

// Today's counts are all zero here, so the bars per hour can only come from the journal.
TEST(ChartWindows, TopTenHasTodaysPressesPerHourFromTheJournal)
{
    ChartSession s;
    s.loadToday(day({0, 0, 0}));
    // The journal as the tally window leaves it: presses of today and of
    // the day before, an undo that is no press.
    QByteArray journal;
    auto line = [&](QDate d, int h, JournalKind kind) {
        JournalEntry e;
        // A quarter past the hour, so each entry falls clearly inside hour h; the fields below are
        // the same for each line, as the test varies only day, hour and kind.
        e.time = QDateTime(d, QTime(h, 15));
        e.kind = kind;
        e.day = QStringLiteral("10-15-1999.sco");
        e.step = 1;
        e.number = QStringLiteral("1");
        e.text = QStringLiteral("問題 1");
        e.before = 0.0;
        e.after = 1.0;
        journal += journalLine(e);
    };
    for (int i = 0; i < 3; ++i)
        line(s.day, 9, JournalKind::Plus);
    // A minus is a press as well: hour 14 must show 1. Counting the undo would make it 2, and
    // counting the day before would make hour 9 show 4 instead of 3.
    line(s.day, 14, JournalKind::Minus);
    line(s.day, 14, JournalKind::Undo);
    line(s.day.addDays(-1), 9, JournalKind::Plus);
    s.dir.writeBytes(toPath(JournalFileName), journal);

    s.inWindow<frmScore>(6, [&](frmScore& w) {
        frmChart* chart = openChart(w, w.cmdChart());
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->tabs()->count(), 2);
        ASSERT_NE(chart->hourChart(), nullptr);
        // value(0) gives null for a chart without series, and the cast passes null on, so the next
        // line catches both a missing series and one of the wrong type.
        auto* series = qobject_cast<QAbstractBarSeries*>(chart->hourChart()->series().value(0));
        ASSERT_TRUE(series);
        QBarSet* set = series->barSets().front();
        ASSERT_EQ(set->count(), 24);
        // All 24 hours are compared, so a press put into a wrong hour fails twice: where it is
        // missing and where it landed.
        for (int h = 0; h < 24; ++h)
            EXPECT_EQ(set->at(h), h == 9 ? 3 : h == 14 ? 1 : 0) << "hour " << h;
        EXPECT_EQ(categories(chart->hourChart(), Qt::Horizontal).value(9), "9");
        // Only hours with presses are read out; the 22 empty ones are left out.
        EXPECT_EQ(description(*chart, "chartHours"), "每小時的按鍵次數：9 時 3 次；14 時 1 次");
    });
}

// One chart window is kept open over two computations and must show the new ranking without being
// opened again.
TEST(ChartWindows, RankingChartFollowsEveryComputation)
{
    ChartSession s;
    // Twelve questions without a count today, so the counts in the ranking must come from the
    // listed days.
    s.loadToday(day(std::vector<double>(12, 0.0)));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.listDays(w, ThreeDays);
        click(w.cmdCul());
        frmChart* chart = openChart(w, w.cmdChart());
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->chart()->title(), "累積排行 10-13-1999 至 11-02-1999") << "the ranked days, not today";
        QStringList bars = barsOf(chart->chart());
        ASSERT_EQ(bars.size(), 10);
        // Totals over the three days: question 12 has 1 on the first day, as the second
        // computation shows, and 3 over all of them.
        EXPECT_EQ(bars.mid(0, 4), (QStringList{"問題 3 = 7", "問題 2 = 6", "問題 1 = 5", "問題 12 = 3"}));
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(bars[k], w.labQues(k)->text() + " = " + w.txtCnt(k)->text()) << "as the window ranks";
        // A screen reader is told the bars, in rank order.
        EXPECT_TRUE(
            description(*chart, "chartMain")
                .startsWith("橫條依名次由上而下：第一名 問題 3：7 次；第二名 問題 2：6 次；第三名 問題 1：5 次；"))
            << description(*chart, "chartMain").toStdString();
        EXPECT_EQ(chart->findChild<QChartView*>("chartMain")->accessibleName(), "累積排行 10-13-1999 至 11-02-1999");

        // A new computation over one day redraws the open chart.
        s.listDays(w, {ThreeDays[0]});
        click(w.cmdCul());
        // barsOf() returns a copy of what was shown at that moment, so it is read again after the
        // computation.
        bars = barsOf(chart->chart());
        ASSERT_EQ(bars.size(), 10);
        EXPECT_EQ(bars.mid(0, 2), (QStringList{"問題 1 = 5", "問題 12 = 1"}));
        // From the third place on the counts are 0 and tied. The name is therefore taken from the
        // window, so the test asks for the same order in both and does not fix one for ties.
        EXPECT_EQ(bars[2], w.labQues(2)->text() + " = 0");

        click(w.cmdQuit());
        EXPECT_FALSE(chart->isVisible()) << "返回 leaves no chart behind";
    });
}

// Checks one line per ranked question with one point per listed day, first in the series
// themselves, then in the description and on paper.
TEST(ChartWindows, ReportChartIsALinePerQuestionOverTheListedDays)
{
    ChartSession s;
    s.loadToday(day(std::vector<double>(12, 0.0)));
    QTemporaryDir out;
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        s.listDays(w, ThreeDays);
        click(w.cmdCul());
        frmChart* chart = openChart(w, w.cmdChart());
        ASSERT_TRUE(chart);
        QChart* c = chart->chart();
        EXPECT_EQ(categories(c, Qt::Horizontal), (QStringList{"10-13-1999", "10-14-1999", "11-02-1999"}));
        const auto series = c->series();
        // Twelve questions were counted, so two of them must be left out.
        ASSERT_EQ(series.size(), 10) << "at most the ten highest totals";
        QStringList names;
        for (QAbstractSeries* one : series)
            names << shown(one->name());
        EXPECT_EQ(names.mid(0, 4), (QStringList{"問題 3", "問題 2", "問題 1", "問題 12"}));
        auto* lead = qobject_cast<QLineSeries*>(series[0]);
        ASSERT_TRUE(lead);
        // A day without a press still has its point: question 3 runs 0, 0, 7 over the three days,
        // so the line spans all of them.
        ASSERT_EQ(lead->count(), 3);
        EXPECT_EQ(lead->at(0).y(), 0);
        EXPECT_EQ(lead->at(2).y(), 7);
        EXPECT_TRUE(c->legend()->isVisible());
        EXPECT_TRUE(description(*chart, "chartMain")
                        .startsWith("每一條線是一個問題在各日的次數（10-13-1999、10-14-1999、11-02-1999）："
                                    "問題 3：0、0、7；問題 2：0、6、0；"))
            << description(*chart, "chartMain").toStdString();

        chart->pdfOutput = out.filePath("trend.pdf");
        click(chart->cmdPrint());

        // Format two cannot be charted, as it cannot be computed.
        QTest::mouseClick(w.optFormat(1), Qt::LeftButton, {}, QPoint(8, w.optFormat(1)->height() / 2));
        EXPECT_FALSE(w.cmdChart()->isEnabled());
    });
    const QString text = pdfText(out.filePath("trend.pdf"));
    for (const char* t : {"問題 12", "問題 3", "問題 2", "問題報表 10-13-1999 至 11-02-1999"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

// Runs the same menu entry in two windows: with the proposed name, with a chosen name, and
// cancelled.
TEST(ChartWindows, CsvEntryWritesTheListedDaysWhereTheOperatorSays)
{
    ChartSession s;
    s.loadToday(day(std::vector<double>(12, 0.0)));
    // Takes either window type, since both offer the same menu entry; that way both are held to
    // the same checks.
    auto run = [&](auto& w) {
        s.listDays(w, ThreeDays);
        QAction* entry = w.mnuCsv();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->text(), CsvMenuCaption);
        EXPECT_TRUE(w.excelMenu().mnuExcel->actions().contains(entry));
        s.choose(w, entry);
    };
    s.inWindow<frm10Score>(8, [&](frm10Score& w) { run(w); });
    // The proposed name is made of the first and last listed day, with the year first: 10-13-1999
    // becomes 1999-10-13.
    const fs::path proposed = s.dir.root() / "Output" / "1999-10-13_1999-11-02.csv";
    ASSERT_FALSE(s.prompts.asked.empty());
    EXPECT_EQ(s.prompts.asked[0].kind, "saveFile");
    EXPECT_EQ(s.prompts.asked[0].proposed, toQString(proposed));
    const QByteArray bytes = readBytes(proposed);
    // The file opens with the UTF-8 byte order mark, then the header line; lines end with CR LF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF日期,題號,問題形容,次數\r\n"));
    EXPECT_TRUE(bytes.contains("1999-10-14,2,問題 2,6\r\n")) << bytes.toStdString();
    // One header and twelve questions for each of three days make 37 lines, so questions with a
    // count of 0 are written too.
    EXPECT_EQ(bytes.count("\r\n"), 1 + 3 * 12);

    // The report window's entry; the name chosen there, without ".csv".
    s.prompts.asked.clear();
    s.prompts.saveFiles = {toQString(s.dir.root() / "Output" / "報表")};
    s.inWindow<frmFormat>(10, [&](frmFormat& w) { run(w); });
    // The ending is added to the chosen name, and the same days give the same bytes from either
    // window.
    EXPECT_EQ(readBytes(s.dir.root() / "Output" / "報表.csv"), bytes);

    // Cancelled: nothing written.
    s.prompts.saveFiles = {QString()};
    // The empty name is the answer of a cancelled file dialog.
    s.inWindow<frmFormat>(10, [&](frmFormat& w) { run(w); });
    EXPECT_EQ(s.prompts.messages().size(), 1) << "only the first export's message";
}
