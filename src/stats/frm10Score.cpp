// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/frm10Score.h"

#include "reports/table_charts.h"

#include "ui/day_selection.h"
#include "ui/ui_units.h"
#include "ui/widget_parts.h"
#include "reports/ranking_export.h"
#include "stats/listed_days.h"
#include "stats/team_view.h"
#include "stats/rank_captions.h"
#include "stats/ranking.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QToolButton>
#include <algorithm>

namespace morrowby {

namespace {

// Layout in twips.
// The width leaves room for "圖表" beside the other buttons, the height for
// the 資料來源 row under the progress bar.
constexpr int ClientWidth = 6300, ClientHeight = 5775, SourceTop = 5355;
// Row k starts at RowTop + k * RowPitch, so the tenth starts at 120 + 9 * 240 = 2280 and ends at
// 2505, just above Label2 and the day list at 2640. A larger pitch or another row has to push
// those down.
constexpr int RowTop = 120, RowPitch = 240, RowHeight = 225;
constexpr int RankLeft = 360, RankWidth = 645;
constexpr int QuesLeft = 1200, QuesWidth = 3120;
constexpr int CntLeft = 4560, CntWidth = 600;
constexpr int ButtonTop = 4155, ButtonHeight = 855;

Gradient rankingGradient()
{
    return linesFromBottom(
        [](int c) { return QColor(colourComponent(c / 3.0), colourComponent(c / 2.0), colourComponent(c / 3.0)); });
}

} // namespace

// Creates the ten rows first, then the label and the shared controls, and fills the lists last,
// when the controls they belong to exist. The score folder given to the base class is where File1
// looks for archived workbooks.
frm10Score::frm10Score(AppContext& context, QWidget* parent) : DayListWindow(context, context.folder.score(), parent)
{
    setObjectName(QStringLiteral("frm10Score"));
    setWindowTitle(QStringLiteral("十日十大排行"));
    setFixedSize(twSize(ClientWidth, ClientHeight));
    auto* surface = paintedSurface(this, rankingGradient());

    for (int k = 0; k < 10; ++k) {
        const int top = RowTop + k * RowPitch;
        // The qualified name matters: inside the class, plain rankCaption is the member, which
        // reads label1_, and that pointer is still null here.
        auto* rank = borderedLabel(surface, QStringLiteral("Label1_%1").arg(k), morrowby::rankCaption(k));
        setTextColour(rank, Qt::black);
        rank->setAlignment(Qt::AlignCenter);
        rank->setFont(mingFont(9));
        rank->setGeometry(twRect(RankLeft, top, RankWidth, RowHeight));
        auto* ques = borderedLabel(surface, QStringLiteral("labQues_%1").arg(k));
        ques->setTextFormat(Qt::PlainText); // a question text, never markup
        ques->setFont(mingFont(9));
        ques->setGeometry(twRect(QuesLeft, top, QuesWidth, RowHeight));
        auto* cnt = new QLineEdit(surface);
        cnt->setObjectName(QStringLiteral("txtCnt_%1").arg(k));
        cnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cnt->setFont(mingFont(8.25, true));
        cnt->setTextMargins(0, 0, 0, 0);
        cnt->setGeometry(twRect(CntLeft, top, CntWidth, RowHeight));
        label1_[k] = rank;
        labQues_[k] = ques;
        txtCnt_[k] = cnt;
        nameRankedRow(k, ques, cnt);
    }

    label2_ = borderedLabel(surface, QStringLiteral("Label2"), QStringLiteral("選出你想要統計的日期"));
    label2_->setFont(mingFont(9));
    label2_->setGeometry(twRect(120, 2640, 2055, 300));
    // The shared controls are null until this call, so each setGeometry on them has to come after
    // it.
    buildDayList(surface);
    fleFile()->setGeometry(twRect(120, 3000, 2055, 2250));
    lstS()->setGeometry(twRect(2280, 2640, 3255, 1320));
    cmdCul()->setGeometry(twRect(2280, ButtonTop, 1215, ButtonHeight));
    cmdExcle()->setGeometry(twRect(3600, ButtonTop, 1215, ButtonHeight));
    cmdExcle()->setToolTip(
        QStringLiteral("寫入累積排行活頁簿 Report/累積排行.xls；新增至新的活頁簿時，舊的先備份到 Score/"));
    cmdQuit()->setGeometry(twRect(4920, ButtonTop, 615, ButtonHeight));
    cmdChart()->setGeometry(twRect(5640, ButtonTop, 615, ButtonHeight));
    pb()->setGeometry(twRect(2280, 5160, 3255, 135));
    placeSourceRow(120, SourceTop, ClientWidth - 240);

    refreshLists();
}

void frm10Score::showEvent(QShowEvent* event)
{
    // "返回" only hides the window, so the folders may have changed since it was last seen; the
    // lists are brought up to date before the base class handles the showing.
    refreshLists();
    DayListWindow::showEvent(event);
}

void frm10Score::changeEvent(QEvent* event)
{
    // Every activation points the lists at their folders again, so day files
    // saved meanwhile appear.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshLists();
    QDialog::changeEvent(event);
}

// With no day listed, the operator is told and the old rows stay. Another source than 本機 goes to
// computeTeam; otherwise the day files of the report folder are summed here. Both ways fill the
// rows first, then redraw the chart, then name the days that could not be read.
void frm10Score::compute()
{
    const QStringList days = selection().days();
    if (days.isEmpty()) {
        selection().showNothingChosen();
        return;
    }
    if (teamSource()) {
        computeTeam();
        return;
    }
    const SummedRanking ranking = rankListedDays(ctx_.folder, days, ctx_.table.QuesCount);
    // The ranking is already worked out at this point; the bar is only the busy sign and does not
    // measure the reading.
    Progress();
    for (int k = 0; k < RankRows; ++k) {
        labQues_[k]->setText(ranking.top[k].text);
        txtCnt_[k]->setText(ranking.top[k].count);
        nameRankedRow(k, labQues_[k], txtCnt_[k]);
        // Local files give no rise, so this clears a mark that an earlier computation over 全部 may
        // have left on the row.
        showRise(txtCnt_[k], std::nullopt, {});
    }
    // The chart is drawn from the row texts, so it can follow only after all ten rows are filled.
    redrawChart();
    const QString unread = unreadDaysMessage(ranking.problems, QStringLiteral("沒有計入排行"));
    if (!unread.isEmpty())
        ctx_.prompts.message(unread);
}

// Ranks the counts read from the chosen sources. Unlike the local way it does not call Progress,
// because readTeam moves the bar itself while it reads.
void frm10Score::computeTeam()
{
    // Over 全部, the last listed date is weighed against its earlier days.
    const auto read = readTeam(allSources());
    if (!read)
        return; // cancelled: the rows stay as they were
    const int n = std::clamp(teamQuestions(), 0, TableCapacity);
    const TeamRanking ranking = rankTeamCounts(read->counts, n, read->texts);
    // A desk chosen alone gets n empty entries instead of rises, so the lookup by question below
    // works the same way in both cases.
    const auto rises = allSources() ? risesOnLastDay(read->counts, read->history, n)
                                    : std::vector<std::optional<Rise>>(static_cast<std::size_t>(n));
    // back() must not be called on an empty list, hence the test; the first ten characters of the
    // day's name are its date.
    const QString lastDay = read->counts.days.isEmpty() ? QString() : read->counts.days.back().left(10);
    for (int k = 0; k < RankRows; ++k) {
        labQues_[k]->setText(ranking.top[k].text);
        txtCnt_[k]->setText(ranking.top[k].count);
        nameRankedRow(k, labQues_[k], txtCnt_[k]);
        // The row's place in the ranking is not the question's place in the table: position leads
        // back to the question, whose rise is looked up there. A negative position means there is
        // no question to look up, and the row shows no rise.
        const int p = ranking.position[std::size_t(k)];
        showRise(txtCnt_[k], p >= 0 ? rises[std::size_t(p)] : std::nullopt, lastDay);
    }
    redrawChart();
    const QString unread = teamReadingMessage(read->counts, QStringLiteral("沒有計入排行"));
    if (!unread.isEmpty())
        ctx_.prompts.message(unread);
}

// Draws the rows as they stand without reading any file, so there is always something to draw. The
// unread days were already named by the computation, which is why the second argument is not used.
bool frm10Score::drawChart(ChartView& chart, bool)
{
    chart.showBars(rankingChartTitle(selection().days()), labQues_, txtCnt_);
    return true;
}

void frm10Score::exportNewSheet()
{
    // runExport supplies the setting and calls back; the window passes itself on, so the export
    // works from the ranking on show instead of counting again.
    runExport(ctx_, [this](const ExportSetting& setting) { rankingNewSheet(*this, setting); });
}

void frm10Score::exportOldSheet()
{
    runExport(ctx_, [this](const ExportSetting& setting) { rankingOldSheet(*this, setting); });
}

void frm10Score::exportNewBook()
{
    runExport(ctx_, [this](const ExportSetting& setting) { rankingNewBook(*this, setting); });
}

QString frm10Score::rankCaption(int k) const
{
    // at() throws for a rank outside 0 to 9, here and in the two methods below.
    return label1_.at(k)->text();
}

QString frm10Score::questionText(int k) const
{
    return labQues_.at(k)->text();
}

QString frm10Score::countText(int k) const
{
    return txtCnt_.at(k)->text();
}

QStringList frm10Score::selectedDays() const
{
    return selection().days();
}

} // namespace morrowby
