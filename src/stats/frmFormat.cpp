// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/frmFormat.h"

#include "reports/table_charts.h"

#include "ui/day_selection.h"
#include "ui/ui_units.h"
#include "reports/report_export.h"
#include "stats/day_trend.h"
#include "stats/listed_days.h"
#include "stats/team_view.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

namespace morrowby {

namespace {

// Layout in twips: formats and preview at the top, the file list on the
// left, the selection list and the buttons on the right, the bar at the foot.
// The design is 6000 wide; the rest is room for "圖表" beside the buttons.
// Under the buttons, the 資料來源 row.
constexpr int DesignWidth = 6000, ClientWidth = 7100, ClientHeight = 5595, SourceTop = 5040;
// The buttons end at 4200 + 735 = 4935, level with the foot of the file list (1440 + 3495), which
// leaves 105 twips before the source row at 5040.
constexpr int ButtonTop = 4200, ButtonWidth = 1035, ButtonHeight = 735;

// Dividing by 2.0, 3.0 and 4.0 keeps the fractions until colourComponent takes them. For c = 120
// the red, green and blue inputs are 60, 40 and 30.
Gradient reportGradient()
{
    return linesFromBottom(
        [](int c) { return QColor(colourComponent(c / 2.0), colourComponent(c / 3.0), colourComponent(c / 4.0)); });
}

const QString FormatTip = QStringLiteral("日期為X軸,問題為Y軸");

} // namespace

// fmtText_ is a reference to the caller's texts, so what compute stores there is also what the
// chart and the exports read. The list widgets and buttons come from buildDayList, which therefore
// runs before they are placed and before chooseFormat switches them.
frmFormat::frmFormat(AppContext& context, ReportTexts& FmtText, QWidget* parent)
    : DayListWindow(context, context.folder.score1(), parent), fmtText_(FmtText)
{
    setObjectName(QStringLiteral("frmFormat"));
    setWindowTitle(QStringLiteral("匯出報表格式"));
    setFixedSize(twSize(ClientWidth, ClientHeight));
    auto* surface = paintedSurface(this, reportGradient());

    frame1_ = new QGroupBox(surface);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(twRect(120, 120, 2400, 1200));
    const QString captions[] = {QStringLiteral("格式一"), QStringLiteral("格式二")};
    for (int i = 0; i < 2; ++i) {
        auto* opt = new QRadioButton(captions[i], frame1_);
        opt->setObjectName(QStringLiteral("optFormat_%1").arg(i));
        opt->setToolTip(FormatTip);
        opt->setFont(mingFont(9));
        opt->setGeometry(twRect(240, 240 + 420 * i, 1920, 330));
        connect(opt, &QRadioButton::clicked, this, [this, i] { chooseFormat(i); });
        optFormat_[i] = opt;
    }
    // setChecked does not emit clicked, so the handler above does not run here; the constructor
    // calls chooseFormat itself once the widgets exist.
    optFormat_[0]->setChecked(true);

    image1_ = new QLabel(surface);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setToolTip(QStringLiteral("輸出預覽"));
    image1_->setFrameShape(QFrame::Box);
    image1_->setScaledContents(true);
    image1_->setGeometry(twRect(2640, 120, 3240, 2160));

    buildDayList(surface);
    fleFile()->setGeometry(twRect(120, 1440, 2400, 3495));
    lstS()->setGeometry(twRect(2640, 2400, 3240, 1680));
    cmdCul()->setGeometry(twRect(2640, ButtonTop, ButtonWidth, ButtonHeight));
    cmdExcle()->setGeometry(twRect(3742, ButtonTop, ButtonWidth, ButtonHeight));
    cmdExcle()->setToolTip(
        QStringLiteral("寫入問題報表活頁簿 Report/格式一.xls；新增至新的活頁簿時，舊的先備份到 Score1/"));
    cmdQuit()->setGeometry(twRect(4845, ButtonTop, ButtonWidth, ButtonHeight));
    cmdChart()->setGeometry(twRect(5948, ButtonTop, ButtonWidth, ButtonHeight));
    // The bar keeps to the 6000 design width, while the chart button reaches 5948 + 1035 = 6983 in
    // the wider client area.
    pb()->setGeometry(twRect(0, ClientHeight - 135, DesignWidth, 135));
    placeSourceRow(120, SourceTop, ClientWidth - 240);

    refreshLists();
    chooseFormat(0); // format one and its preview
}

void frmFormat::chooseFormat(int index)
{
    // Format two can be previewed, but neither computed nor exported.
    const bool workable = index == 0;
    cmdCul()->setEnabled(workable);
    cmdExcle()->setEnabled(workable);
    cmdChart()->setEnabled(workable);
    showPreview(workable ? QStringLiteral("preV00.jpg") : QStringLiteral("preV01.jpg"));
    // A picture has no text of its own, so assistive tools get the format's caption as its name.
    image1_->setAccessibleName(QStringLiteral("輸出預覽：") + optFormat_[index]->text());
}

void frmFormat::showPreview(const QString& name)
{
    // A missing picture leaves the box empty; the window works without it.
    image1_->setPixmap(QPixmap(toQString(ctx_.folder.file(name))));
}

// Refreshes fmtText_ from the selected days, either from the other desks or from this desk's own
// folder, then redraws the chart with the new texts. Nothing is changed when no day is selected or
// readTeam gives no result.
void frmFormat::compute()
{
    const QStringList days = selection().days();
    if (days.isEmpty()) {
        selection().showNothingChosen();
        return;
    }
    if (teamSource()) {
        const auto read = readTeam(false);
        if (!read)
            return;
        // Bounded by both sizes, so neither container is overrun. With three texts read, entries 0
        // to 2 are replaced and the later ones keep what they had.
        for (std::size_t q = 0; q < read->texts.size() && q < fmtText_.size(); ++q)
            fmtText_[q] = read->texts[q].text;
        ctx_.prompts.beep();
        const QString unread = teamReadingMessage(read->counts, QStringLiteral("沒有從這些檔案取得問題文字"));
        if (!unread.isEmpty())
            ctx_.prompts.message(unread);
        redrawChart();
        return;
    }
    const QStringList problems = readReportTexts(ctx_.folder, days, ctx_.table.QuesCount, fmtText_);
    Progress();
    ctx_.prompts.beep();
    const QString unread = unreadDaysMessage(problems, QStringLiteral("沒有從這些檔案取得問題文字"));
    if (!unread.isEmpty())
        ctx_.prompts.message(unread);
    redrawChart(); // the unread days are told above
}

// Returns false when nothing was drawn, because no day is selected or the team reading gave no
// result, and true once the lines are handed to the chart. tellUnread decides just whether unread
// days are reported; the chart is drawn from the readable ones either way.
bool frmFormat::drawChart(ChartView& chart, bool tellUnread)
{
    const QStringList days = selection().days();
    if (days.isEmpty()) {
        selection().showNothingChosen();
        return false;
    }
    DayTrend trend;
    if (teamSource()) {
        const auto read = readTeam(false);
        if (!read)
            return false;
        trend = teamTrend(read->counts, teamQuestions(), fmtText_, read->texts);
        // Unread days of the other desks are reported from read->counts just below. Emptying the
        // list keeps the message after the drawing from reporting them a second time.
        trend.problems = {};
        const QString unread = teamReadingMessage(read->counts, QStringLiteral("沒有畫進圖表"));
        if (tellUnread && !unread.isEmpty())
            ctx_.prompts.message(unread);
    } else {
        trend = trendOfListedDays(ctx_.folder, days, ctx_.table.QuesCount, fmtText_);
    }
    chart.showLines(reportChartTitle(days), trend.days, trend.lines);
    const QString unread = unreadDaysMessage(trend.problems, QStringLiteral("沒有畫進圖表"));
    if (tellUnread && !unread.isEmpty())
        ctx_.prompts.message(unread);
    return true;
}

// Calls `run` through runExport with the question count that fits the source: the table's own
// count, or teamQuestions() for other desks. For other desks the days are read and summed first,
// and no export starts if that reading gives nothing.
void frmFormat::exportFrom(const std::function<void(const ExportSetting&, int questions)>& run)
{
    if (!teamSource()) {
        runExport(ctx_, [&](const ExportSetting& setting) { run(setting, ctx_.table.QuesCount); });
        return;
    }
    const auto read = readTeam(false);
    if (!read)
        return;
    // counts.days and counts.perDay run in parallel: day d goes with the figures at perDay[d], so
    // perDay must have an entry for each day.
    std::vector<ReportDay> days;
    for (qsizetype d = 0; d < read->counts.days.size(); ++d)
        days.push_back({read->counts.days[d], read->counts.perDay[std::size_t(d)]});
    const QString unread = teamReadingMessage(read->counts, QStringLiteral("沒有寫進報表"));
    if (!unread.isEmpty())
        ctx_.prompts.message(unread);
    // The report functions get this window as their view and reach these days through
    // summedDays(). It must be filled before runExport and emptied afterwards; otherwise a later
    // export of this desk's own days would still be given the sums. The pointer summedDays()
    // returns is valid until the reset.
    summed_ = std::move(days);
    runExport(ctx_, [&](const ExportSetting& setting) { run(setting, teamQuestions()); });
    summed_.reset();
}

// The three exports differ in the report function they pass on; the source, the unread message and
// the question count are settled in exportFrom. The window passes itself, so the report function
// can ask for the format, days and texts while it runs.
void frmFormat::exportNewSheet()
{
    exportFrom([this](const ExportSetting& setting, int questions) { reportNewSheet(*this, setting, questions); });
}

void frmFormat::exportOldSheet()
{
    exportFrom([this](const ExportSetting& setting, int questions) { reportOldSheet(*this, setting, questions); });
}

void frmFormat::exportNewBook()
{
    exportFrom([this](const ExportSetting& setting, int questions) { reportNewBook(*this, setting, questions); });
}

// Looks at the second button alone, so the answer is 0 even if neither were checked.
int frmFormat::chosenFormat() const
{
    return optFormat_[1]->isChecked() ? 1 : 0;
}

QStringList frmFormat::selectedDays() const
{
    return selection().days();
}

} // namespace morrowby
