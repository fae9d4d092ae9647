// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/frmChart.h"

#include "stats/rank_captions.h"
#include "stats/window_print.h"
#include "ui/ui_units.h"
#include "core/count_value.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace morrowby {

namespace {

// Shows a ranking or a trend as a chart in a dialog of its own, puts the same figures into words
// for screen readers and prints the tab in front. Bars and lines share the main chart, while the
// hours get a second tab that is created at first use. Each drawing method empties its chart,
// describes it, fills the series while noting the highest value, and adds the axes last. The axes
// come last because a series can be attached to an axis only when both belong to the same chart.
const PrintNames ChartPrint{QStringLiteral("圖表"), QStringLiteral("列印")};

// Chart texts are drawn as markup: a question text is shown as written.
QString plain(const QString& text)
{
    return text.toHtmlEscaped();
}

// A category axis takes every name once; a repeated or empty name gets
// invisible marks so that each rank keeps its own bar.
QStringList distinct(const QStringList& names)
{
    QStringList out;
    // Names are escaped before they are compared, so the marks are added to the text that is
    // really drawn. Three questions named A come out as A, A with one mark and A with two marks:
    // all look alike but count as different categories.
    for (QString name : names) {
        name = plain(name);
        while (out.contains(name))
            name += QChar(0x200B);
        out << name;
    }
    return out;
}

// Ten lines, ten colours told apart easily; the first is the program's blue.
const QColor LineColours[] = {QColor::fromRgb(ChartBlue),
                              {214, 39, 40},
                              {44, 160, 44},
                              {255, 127, 14},
                              {148, 103, 189},
                              {140, 86, 75},
                              {227, 119, 194},
                              {127, 127, 127},
                              {188, 189, 34},
                              {23, 190, 207}};

QChartView* chartView(QWidget* parent, const QString& name)
{
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->setFont(mingFont(9));
    view->chart()->setTitleFont(mingFont(12, true));
    return view;
}

// A chart is a picture to a screen reader: its view is named by the title
// and described by what the bars or lines show.
void describe(QChartView* view, const QString& title, const QString& description)
{
    // The view's drawing surface takes the focus: it says the same.
    for (QWidget* w : {static_cast<QWidget*>(view), view->viewport()}) {
        w->setAccessibleName(title);
        w->setAccessibleDescription(description);
    }
}

// Empties a chart for new content.
void clear(QChart* chart, const QString& title)
{
    // This also deletes the series with their bar sets, so no pointer to them may be kept between
    // two drawings. An axis taken off the chart belongs to the caller, which is why it is deleted
    // by hand. axes() returns a list of its own, so removing inside the loop is fine.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(plain(title));
}

// Adds a scale from zero to a tenth above the highest value, which leaves room for the figures
// outside the bars: 200 gives 220, which applyNiceNumbers then widens to round steps. With a
// highest value of 0 the range is 0 to 1, so it is never empty. The series must already be in the
// chart.
QValueAxis* valueAxis(QChart* chart, QAbstractSeries* series, Qt::Alignment at, double top)
{
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setRange(0, std::max(1.0, top * 1.1));
    axis->applyNiceNumbers();
    axis->setLabelsFont(mingFont(9));
    chart->addAxis(axis, at);
    series->attachAxis(axis);
    return axis;
}

// Category number k is centred on the value k of the axis. Bars fall into place by their order,
// and showLines relies on the same rule when it uses the day's index as x.
QBarCategoryAxis* categoryAxis(QChart* chart, QAbstractSeries* series, const QStringList& names, Qt::Alignment at)
{
    auto* axis = new QBarCategoryAxis;
    axis->append(distinct(names));
    axis->setLabelsFont(mingFont(9));
    chart->addAxis(axis, at);
    series->attachAxis(axis);
    return axis;
}

} // namespace

frmChart::frmChart(Prompts& prompts, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      prompts_(prompts)
{
    setObjectName(QStringLiteral("frmChart"));
    setWindowTitle(caption);
    resize(760, 520);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setAccessibleName(QStringLiteral("圖表"));
    tabs_->setFont(mingFont(9));
    main_ = chartView(tabs_, QStringLiteral("chartMain"));
    tabs_->addTab(main_, QStringLiteral("圖表"));
    tabs_->setTabBarAutoHide(true); // shown once a second tab comes

    cmdPrint_ = new QPushButton(QStringLiteral("列印(&P)"), this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose_ = new QPushButton(QStringLiteral("關閉(&C)"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdPrint_, cmdClose_}) {
        b->setFont(mingFont(9));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter could then start a
        // printout.
        b->setAutoDefault(false);
    }
    connect(cmdPrint_, &QPushButton::clicked, this, &frmChart::print);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
}

QChart* frmChart::chart() const
{
    return main_->chart();
}

// Null until showHours has run once, so a caller has to test it.
QChart* frmChart::hourChart() const
{
    return hours_ ? hours_->chart() : nullptr;
}

// Goes through the ranks twice: forwards for the spoken description, so that it reads from the
// first rank, and backwards for the bars. Both passes leave out ranks with an empty count; a count
// of "0" is kept and gets its bar.
void frmChart::showBars(const QString& title, const std::vector<Bar>& ranks)
{
    QChart* c = chart();
    clear(c, title);
    c->legend()->hide();
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(QStringLiteral("次數"));
    set->setColor(QColor::fromRgb(ChartBlue));
    set->setBorderColor(QColor::fromRgb(ChartBlue));
    set->setLabelColor(Qt::black);
    set->setLabelFont(mingFont(9, true));
    // A horizontal bar chart draws its first category at the bottom: the
    // ranks go in from the last, so that the first rank stands on top.
    QStringList names, described;
    for (std::size_t k = 0; k < ranks.size(); ++k)
        if (!ranks[k].count.isEmpty())
            described << QStringLiteral("%1 %2：%3 次").arg(rankCaption(int(k)), ranks[k].text, ranks[k].count);
    describe(main_, title,
             described.isEmpty() ? QStringLiteral("沒有可以顯示的排行")
                                 : QStringLiteral("橫條依名次由上而下：") + described.join(QStringLiteral("；")));
    double top = 0;
    // Name and value are added together, so the bars and the category axis stay in step. Ranks
    // with 9, 7 and an empty count go in as 7, then 9, and the 9 stands on top.
    for (auto bar = ranks.rbegin(); bar != ranks.rend(); ++bar) {
        if (bar->count.isEmpty())
            continue;
        const double value = numericValue(bar->count);
        names << bar->text;
        *set << value;
        top = std::max(top, value);
    }
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    // The series has to be in the chart before the two axis helpers attach to it.
    c->addSeries(series);
    categoryAxis(c, series, names, Qt::AlignLeft);
    valueAxis(c, series, Qt::AlignBottom, top);
}

// Takes the texts straight from a window's controls, so the chart shows what the rows show. An
// empty count box becomes a rank without a bar.
void frmChart::showBars(const QString& title, const std::array<QLabel*, 10>& texts,
                        const std::array<QLineEdit*, 10>& counts)
{
    std::vector<Bar> bars;
    for (std::size_t k = 0; k < texts.size(); ++k)
        bars.push_back({texts[k]->text(), counts[k]->text()});
    showBars(title, bars);
}

// Draws one line per question over the days. The counts of each line are expected to be parallel
// to `days`: the count at index d belongs to the day at index d.
void frmChart::showLines(const QString& title, const QStringList& days, const std::vector<TrendLine>& lines)
{
    QChart* c = chart();
    clear(c, title);
    c->legend()->show();
    c->legend()->setAlignment(Qt::AlignRight);
    c->legend()->setFont(mingFont(9));
    QStringList described;
    for (const TrendLine& line : lines) {
        QStringList counts;
        for (long long n : line.counts)
            counts << QString::number(n);
        described << line.text + QStringLiteral("：") + counts.join(QStringLiteral("、"));
    }
    describe(main_, title,
             lines.empty() ? QStringLiteral("沒有可以顯示的問題")
                           : QStringLiteral("每一條線是一個問題在各日的次數（%1）：%2")
                                 .arg(days.join(QStringLiteral("、")), described.join(QStringLiteral("；"))));
    double top = 0;
    std::vector<QLineSeries*> series;
    for (const TrendLine& line : lines) {
        auto* s = new QLineSeries;
        s->setName(plain(line.text));
        // The highest value is taken over all the lines, since they share one scale.
        for (std::size_t d = 0; d < line.counts.size(); ++d) {
            s->append(double(d), double(line.counts[d]));
            top = std::max(top, double(line.counts[d]));
        }
        s->setPointsVisible(true);
        c->addSeries(s);
        // The series is not yet in the list, so its size is this line's index: the first line gets
        // colour 0. The remainder would give an eleventh line the first colour again instead of
        // reading past the array.
        s->setColor(LineColours[series.size() % std::size(LineColours)]);
        series.push_back(s);
    }
    // front() needs at least one series. The chart then keeps only its title, as the old lines and
    // axes are already gone.
    if (series.empty())
        return;
    // One axis for all lines: attached to the first, then to the rest.
    auto* x = categoryAxis(c, series.front(), days, Qt::AlignBottom);
    x->setLabelsAngle(-45); // whole dates, also for many days
    auto* y = valueAxis(c, series.front(), Qt::AlignLeft, top);
    // The helpers attached the first series, so this starts at 1. A line left unattached would not
    // follow the scale the others are read against.
    for (std::size_t i = 1; i < series.size(); ++i) {
        series[i]->attachAxis(x);
        series[i]->attachAxis(y);
    }
}

// The first call creates the second tab, which brings out the tab bar, and renames the first tab
// to tell the two apart. Later calls reuse the view and only replace its content.
void frmChart::showHours(const QString& title, const std::array<int, 24>& presses)
{
    if (!hours_) {
        hours_ = chartView(tabs_, QStringLiteral("chartHours"));
        tabs_->addTab(hours_, QStringLiteral("每小時按鍵次數"));
        tabs_->setTabText(0, QStringLiteral("排行"));
    }
    QChart* c = hours_->chart();
    clear(c, title);
    c->legend()->hide();
    auto* series = new QBarSeries;
    auto* set = new QBarSet(QStringLiteral("按鍵次數"));
    set->setColor(QColor::fromRgb(ChartBlue));
    QStringList described;
    // Hours without presses are left out of the spoken description only; the chart below keeps all
    // 24, so each bar stays at its own hour.
    for (int h = 0; h < 24; ++h)
        if (presses[std::size_t(h)] != 0)
            described << QStringLiteral("%1 時 %2 次").arg(h).arg(presses[std::size_t(h)]);
    describe(hours_, title,
             described.isEmpty() ? QStringLiteral("這一天沒有按鍵")
                                 : QStringLiteral("每小時的按鍵次數：") + described.join(QStringLiteral("；")));
    QStringList hours;
    double top = 0;
    for (int h = 0; h < 24; ++h) {
        *set << presses[std::size_t(h)];
        hours << QString::number(h);
        top = std::max(top, double(presses[std::size_t(h)]));
    }
    series->append(set);
    c->addSeries(series);
    categoryAxis(c, series, hours, Qt::AlignBottom);
    valueAxis(c, series, Qt::AlignLeft, top);
}

void frmChart::bringToFront()
{
    show();
    raise();
    activateWindow();
}

// Any index other than 1, and 1 as long as there is no hour chart, gives the main chart, so the
// result is never null.
QChartView* frmChart::chartTab(int index) const
{
    return index == 1 && hours_ ? hours_ : main_;
}

// A failure comes back as a value and is shown to the operator; a successful print says nothing.
void frmChart::print()
{
    const Failure failure
        = printOnDefaultPrinter(pdfOutput, ChartPrint, [this](QPrinter& printer) { return PrintDown(printer); });
    if (failure)
        prompts_.message(failure->message);
}

// Prints the view of the tab that is in front at this moment, not both charts.
Failure frmChart::PrintDown(QPrinter& printer)
{
    return printWindowImage(*chartTab(tabs_->currentIndex()), printer, ChartPrint);
}

} // namespace morrowby
