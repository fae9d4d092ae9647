#include "frmScore.h"

#include "ui/ui_units.h"
#include "stats/rank_captions.h"
#include "stats/ranking.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>

namespace morrowby {

namespace {

// Layout in twips; Frame1 sits at the window's top-left corner on screen.
constexpr int ClientWidth = 6615, ClientHeight = 5070;
constexpr int FrameWidth = 6615, FrameHeight = 4335;
constexpr int RowTop = 360, RowPitch = 390, RowHeight = 330;
constexpr int RankLeft = 120, RankWidth = 1095;
constexpr int QuesLeft = 1320, QuesWidth = 4215;
constexpr int CntLeft = 5640, CntWidth = 855;
constexpr int ButtonTop = 4455, ButtonWidth = 1575, ButtonHeight = 495;
// Where Frame1 goes on paper: a small margin from the top-left corner.
constexpr int PaperLeft = 170, PaperTop = 150;

} // namespace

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

    command1_ = new QPushButton(QStringLiteral("列印排行"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setFont(mingFont(11.25));
    command1_->setAutoDefault(false);
    command1_->setGeometry(twRect(1560, ButtonTop, ButtonWidth, ButtonHeight));
    command2_ = new QPushButton(QStringLiteral("返回系統"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setFont(mingFont(11.25));
    command2_->setAutoDefault(false);
    command2_->setGeometry(twRect(3480, ButtonTop, ButtonWidth, ButtonHeight));
    connect(command1_, &QPushButton::clicked, this, &frmScore::printRanking);
    connect(command2_, &QPushButton::clicked, this, &QDialog::accept);

    showRanking();
}

void frmScore::showRanking()
{
    const TopTen top = todaysTopTen(ctx_.table);
    for (int k = 0; k < RankRows; ++k) {
        labQues_[k]->setText(top[k].text);
        txtCnt_[k]->setText(top[k].count);
    }
    // A new window each opening, so the date is appended to the design caption once.
    frame1_->setTitle(frame1_->title() + QStringLiteral(" ") + ctx_.todayText());
}

void frmScore::printRanking()
{
    Failure failure;
    if (!pdfOutput.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOutput);
        failure = PrintDown(printer);
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            failure = Error{QStringLiteral("找不到預設的印表機，排行沒有列印。\n請先在系統中設定預設的印表機，再按「列印排行」。")};
        } else {
            QPrinter printer(info, QPrinter::HighResolution);
            failure = PrintDown(printer);
        }
    }
    if (failure)
        ctx_.prompts.message(failure->message);
}

Failure frmScore::PrintDown(QPrinter& printer)
{
    layOutForPaper();
    // The maximised size arrives as an event.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    Failure failure;
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    QPainter painter;
    if (!painter.begin(&printer)) {
        failure = Error{QStringLiteral("無法開始列印到「%1」，排行沒有列印。\n請檢查印表機是否可用，再按「列印排行」。").arg(where)};
    } else {
        // Qt renders a widget straight onto a printer as a bitmap; recorded
        // first, its texts stay texts on paper and in a PDF file.
        QPicture image;
        {
            QPainter recorder(&image);
            render(&recorder, QPoint(), QRegion(), RenderFlags(DrawWindowBackground | DrawChildren));
        }
        // A picture plays at its size on screen (scaled to the printer's
        // resolution by itself); it is made smaller where the page is smaller.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        const double size = printer.logicalDpiX() / double(std::max(1, image.logicalDpiX()));
        const double fit = std::min({1.0, page.width() / (size * std::max(1, width())),
                                     page.height() / (size * std::max(1, height()))});
        painter.scale(fit, fit);
        painter.drawPicture(0, 0, image);
        if (!painter.end())
            failure = Error{QStringLiteral("列印到「%1」沒有完成。\n請檢查印表機後，再按「列印排行」。").arg(where)};
    }

    layOutForScreen();
    return failure;
}

void frmScore::layOutForPaper()
{
    focusBefore_ = focusWidget();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowState(windowState() | Qt::WindowMaximized);

    windowPalette_ = palette();
    framePalette_ = frame1_->palette();
    QPalette white = windowPalette_;
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    QPalette frameWhite = framePalette_;
    frameWhite.setColor(QPalette::Window, Qt::white);
    frame1_->setPalette(frameWhite);
    frame1_->setAutoFillBackground(true);

    frame1_->move(tw(PaperLeft), tw(PaperTop));
    command1_->hide();
    command2_->hide();
    // No text cursor and no focus frame on paper: the boxes cannot take the
    // focus back while the window is maximised and activated for the print.
    for (QLineEdit* box : txtCnt_) {
        box->setFrame(false);
        box->setFocusPolicy(Qt::NoFocus);
    }
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void frmScore::layOutForScreen()
{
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
    if (focusBefore_)
        focusBefore_->setFocus();
}

} // namespace morrowby
