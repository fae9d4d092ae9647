// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/frmScore.h"

#include "ui/ui_units.h"
#include "stats/rank_captions.h"
#include "stats/press_hours.h"
#include "stats/ranking.h"
#include "stats/todays_rises.h"
#include "stats/window_parts.h"
#include "stats/window_print.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace morrowby {

namespace {

// Layout in twips; Frame1 sits at the window's top-left corner on screen.
constexpr int ClientWidth = 6615, ClientHeight = 5070;
// The frame is as wide as the client area, so the column positions below count from the window's
// left edge too.
constexpr int FrameWidth = 6615, FrameHeight = 4335;
// The tenth row starts at 360 + 9 * 390 = 3870 and ends at 4200, inside the frame height of 4335.
// More rows or a larger pitch would need a taller frame.
constexpr int RowTop = 360, RowPitch = 390, RowHeight = 330;
constexpr int RankLeft = 120, RankWidth = 1095;
constexpr int QuesLeft = 1320, QuesWidth = 4215;
// The column ends at 5640 + 855 = 6495, which leaves the same 120 twips at the right as RankLeft
// does at the left.
constexpr int CntLeft = 5640, CntWidth = 855;
// The buttons start 120 twips below the frame and end at 4950, 120 above the window's foot.
constexpr int ButtonTop = 4455, ButtonWidth = 1575, ButtonHeight = 495;
// Where Frame1 goes on paper: a small margin from the top-left corner.
constexpr int PaperLeft = 170, PaperTop = 150;

const PrintNames RankingPrint{QStringLiteral("排行"), QStringLiteral("列印排行")};

} // namespace

// Builds ten fixed rows of rank, question and count, then fills them once through showRanking. The
// fixed size set here has to be lifted for printing; layOutForPaper does that and layOutForScreen
// sets it again.
frmScore::frmScore(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(context)
{
    setObjectName(QStringLiteral("frmScore"));
    setWindowTitle(QStringLiteral("十大問題排行"));
    setFixedSize(twSize(ClientWidth, ClientHeight));

    frame1_ = new QGroupBox(QStringLiteral("爬行榜"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setFont(mingFont(11.25));
    frame1_->setGeometry(twRect(0, 0, FrameWidth, FrameHeight));

    for (int k = 0; k < 10; ++k) {
        const int top = RowTop + k * RowPitch;
        auto* rank = new QLabel(rankCaption(k), frame1_);
        rank->setObjectName(QStringLiteral("Label1_%1").arg(k));
        rank->setFrameShape(QFrame::Box);
        rank->setAlignment(Qt::AlignCenter);
        rank->setFont(mingFont(11.25, true, true));
        rank->setGeometry(twRect(RankLeft, top, RankWidth, RowHeight));
        auto* ques = new QLabel(frame1_);
        ques->setObjectName(QStringLiteral("labQues_%1").arg(k));
        ques->setTextFormat(Qt::PlainText); // a question text, never markup
        ques->setFrameShape(QFrame::Box);
        ques->setFont(mingFont(11.25, true));
        ques->setGeometry(twRect(QuesLeft, top, QuesWidth, RowHeight));
        auto* cnt = new QLineEdit(frame1_);
        cnt->setObjectName(QStringLiteral("txtCnt_%1").arg(k));
        cnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cnt->setFont(mingFont(11.25, true));
        cnt->setGeometry(twRect(CntLeft, top, CntWidth, RowHeight));
        label1_[k] = rank;
        labQues_[k] = ques;
        txtCnt_[k] = cnt;
    }

    const auto button = [this](const QString& name, const QString& caption, int left, int width) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(mingFont(11.25));
        // Keeps a focused button from becoming the dialog's default and taking the Enter key.
        b->setAutoDefault(false);
        b->setGeometry(twRect(left, ButtonTop, width, ButtonHeight));
        return b;
    };
    command1_ = button(QStringLiteral("Command1"), QStringLiteral("列印排行"), 1560, ButtonWidth);
    command2_ = button(QStringLiteral("Command2"), QStringLiteral("返回系統"), 3480, ButtonWidth);
    connect(command1_, &QPushButton::clicked, this, &frmScore::printRanking);
    connect(command2_, &QPushButton::clicked, this, &QDialog::accept);
    // Beside the two buttons, below the printed frame.
    cmdChart_ = button(QStringLiteral("cmdChart"), QStringLiteral("圖表"), 5160, 1335);
    connect(cmdChart_, &QPushButton::clicked, this, &frmScore::showChart);

    showRanking();
}

// Fills the rows from the table in memory and marks each count with its rise. Texts come in rank
// order while rises are in table order; positions links the two.
void frmScore::showRanking()
{
    const TopTen top = todaysTopTen(ctx_.table);
    const auto rises = todaysRises(ctx_.folder, ctx_.table, ctx_.todayText());
    const auto positions = todaysRankPositions(ctx_.table);
    for (int k = 0; k < RankRows; ++k) {
        labQues_[k]->setText(top[k].text);
        txtCnt_[k]->setText(top[k].count);
        nameRankedRow(k, labQues_[k], txtCnt_[k]);
        // If positions[0] is 7, the first row shows rises[7]. A negative position means no table
        // entry for that row, so it gets no rise; used as an index it would turn into a huge
        // unsigned number.
        const int p = positions[std::size_t(k)];
        showRise(txtCnt_[k], p >= 0 ? rises[std::size_t(p)] : std::nullopt, QStringLiteral("今天"));
    }
    // A new window each opening, so the date is appended to the design caption once.
    frame1_->setTitle(frame1_->title() + QStringLiteral(" ") + ctx_.todayText());
}

QDialog* frmScore::chartWindow() const
{
    return chart_.dialog();
}

// The bars are taken from the labels and boxes, so they match what this window displays, while the
// hourly presses are read from the folder at each click. The chart comes to the front after both
// parts are filled. If open gives no chart, nothing else happens.
void frmScore::showChart()
{
    ChartView* chart = chart_.open(ctx_.prompts, windowTitle() + QStringLiteral(" 圖表"), this);
    if (!chart)
        return;
    chart->showBars(windowTitle() + QLatin1Char(' ') + ctx_.todayText(), labQues_, txtCnt_);
    const DayPresses presses = readPressesPerHour(ctx_.folder, ctx_.today());
    chart->showHours(QStringLiteral("今天每小時的按鍵次數 ") + ctx_.todayText(), presses.hours);
    chart->bringToFront();
}

// printOnDefaultPrinter supplies the printer and calls back into PrintDown; a failure from either
// comes back as one value and is shown to the operator.
void frmScore::printRanking()
{
    const Failure failure
        = printOnDefaultPrinter(pdfOutput, RankingPrint, [this](QPrinter& printer) { return PrintDown(printer); });
    if (failure)
        ctx_.prompts.message(failure->message);
}

// Prints the live window: lay out for paper, let the new size take effect, draw, lay out for the
// screen. The failure is kept in a variable so that the screen layout returns before the method
// does, whatever the outcome. User input is left out while events are processed, so a click or key
// cannot act on the half-changed window.
Failure frmScore::PrintDown(QPrinter& printer)
{
    layOutForPaper();
    // The maximised size arrives as an event.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const Failure failure = printWindowImage(*this, printer, RankingPrint);
    layOutForScreen();
    return failure;
}

// Must be followed by layOutForScreen before it is called again; a second call in a row would save
// the white palettes and the cleared focus as the originals.
void frmScore::layOutForPaper()
{
    // Remembered before the buttons are hidden, since hiding a focused widget moves the focus
    // elsewhere.
    focusBefore_ = focusWidget();
    // A fixed size is an equal minimum and maximum, which would hold the window at its screen
    // size; both limits go before it is maximised.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowState(windowState() | Qt::WindowMaximized);

    windowPalette_ = palette();
    // Saved before the window's palette changes, because child widgets inherit from it and the
    // frame's own colours would already be white.
    framePalette_ = frame1_->palette();
    QPalette white = windowPalette_;
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    QPalette frameWhite = framePalette_;
    frameWhite.setColor(QPalette::Window, Qt::white);
    frame1_->setPalette(frameWhite);
    frame1_->setAutoFillBackground(true);

    // Shifted, the frame reaches 170 + 6615 = 6785 across, more than the normal client width of
    // 6615, hence the maximised window. Its foot at 150 + 4335 = 4485 passes the button top at
    // 4455, so the buttons are hidden.
    frame1_->move(tw(PaperLeft), tw(PaperTop));
    command1_->hide();
    command2_->hide();
    cmdChart_->hide();
    // No text cursor and no focus frame on paper: the boxes cannot take the
    // focus back while the window is maximised and activated for the print.
    for (QLineEdit* box : txtCnt_) {
        box->setFrame(false);
        box->setFocusPolicy(Qt::NoFocus);
    }
    // Asked again rather than taken from focusBefore_, as hiding the buttons may have passed the
    // focus on.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// Undoes layOutForPaper from the values it saved.
void frmScore::layOutForScreen()
{
    // Clears the maximised bit alone and keeps the other state flags; the fixed size follows once
    // the window is no longer maximised.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setFixedSize(twSize(ClientWidth, ClientHeight));
    frame1_->move(0, 0);
    setPalette(windowPalette_);
    setAutoFillBackground(false);
    frame1_->setPalette(framePalette_);
    frame1_->setAutoFillBackground(false);
    for (QLineEdit* box : txtCnt_) {
        box->setFrame(true);
        box->setFocusPolicy(Qt::StrongFocus);
    }
    command1_->show();
    command2_->show();
    cmdChart_->show();
    // The pointer is null if nothing had the focus or that widget has since been destroyed. The
    // buttons are shown first, because a hidden widget cannot hold the focus.
    if (focusBefore_)
        focusBefore_->setFocus();
}

} // namespace morrowby
