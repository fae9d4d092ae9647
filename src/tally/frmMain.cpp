#include "frmMain.h"

#include "ui/painted_background.h"
#include "ui/ui_units.h"
#include "ui/widget_parts.h"
#include "core/count_value.h"
#include "core/day_file.h"
#include "tally/frmLoad.h"

#include <QAction>
#include <QCursor>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace morrowby {

namespace {

// Layout in twips.
constexpr int RowTop = 1320;     // top of row 0
constexpr int RowPitch = 480;    // rows are 480 twips apart
constexpr int RowHeight = 375;
constexpr int AddLeft = 60, DelLeft = 480, NumLeft = 900, NumWidth = 675;
constexpr int QuesLeft = 1620, QuesWidth = 5805, CntLeft = 7500, CntWidth = 1095;
constexpr int HeadingTop = 960, HeadingHeight = 300;

const QColor DarkBlue(0, 0, 128);
const QColor Red(255, 0, 0);

Gradient mainGradient()
{
    // For i from 100 to 900: a line at i - 100, red = green = i / 3, blue = i.
    Gradient g;
    for (int i = 100; i <= 900; ++i)
        g.steps.push_back({double(i - 100), QColor(colourComponent(i / 3.0), colourComponent(i / 3.0),
                                                   colourComponent(i))});
    return g;
}

} // namespace

frmMain::frmMain(AppContext& context, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint),
      ctx_(context)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProgramTitle);
    surface_ = new PaintedBackground(mainGradient(), this);
    setCentralWidget(surface_);

    pb_ = progressStrip(surface_);
    pb_->setGeometry(0, 0, tw(8820), tw(135));

    buildToolbar(surface_);
    buildRows(surface_);
    buildStatusBar();

    mnuLoad_ = new QMenu(QStringLiteral("Load"), this);
    mnuLoad_->setObjectName(QStringLiteral("mnuLoad"));
    mnuToday_ = mnuLoad_->addAction(QStringLiteral("(&T)今日資料"));
    mnuToday_->setObjectName(QStringLiteral("mnuToday"));
    mnuPast_ = mnuLoad_->addAction(QStringLiteral("(&R)往日資料"));
    mnuPast_->setObjectName(QStringLiteral("mnuPast"));
    connect(mnuToday_, &QAction::triggered, this, &frmMain::loadToday);
    connect(mnuPast_, &QAction::triggered, this, &frmMain::loadPast);

    // The design width; tall enough for the tenth row and the status bar.
    resize(tw(8820), tw(RowTop + 9 * RowPitch + RowHeight + 90) + sb_->sizeHint().height());
    ShowColor();
}

void frmMain::buildToolbar(QWidget* surface)
{
    struct Button {
        int n;
        const char16_t* caption;
        QStyle::StandardPixmap icon;
        bool small;
    };
    const Button buttons[] = {
        {1, u"載入", QStyle::SP_DialogOpenButton, false},
        {2, u"儲存", QStyle::SP_DialogSaveButton, false},
        {3, u"下十筆資料", QStyle::SP_ArrowDown, true},
        {4, u"上十筆資料", QStyle::SP_ArrowUp, true},
        {7, u"匯入Excel", QStyle::SP_FileDialogDetailedView, true},
        {6, u"今日排行", QStyle::SP_FileDialogInfoView, false},
        {8, u"累積排行", QStyle::SP_FileDialogListView, false},
        {10, u"格式設定", QStyle::SP_FileDialogContentsView, false},
        {9, u"老婆專用", QStyle::SP_DesktopIcon, false},
        {5, u"結束", QStyle::SP_DialogCloseButton, false},
    };
    int left = 0;
    for (const auto& b : buttons) {
        auto* button = new QToolButton(surface);
        button->setObjectName(QStringLiteral("Command%1").arg(b.n));
        button->setText(QString::fromUtf16(b.caption));
        button->setIcon(style()->standardIcon(b.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFont(b.small ? mingFont(8.25) : mingFont(9));
        const int width = b.n == 5 ? 615 : 855;
        button->setGeometry(twRect(left, 135, width, 735));
        left += width;
        button->setEnabled(b.n == 1 || b.n == 5);
        commands_[b.n - 1] = button;
    }
    connect(Command(1), &QToolButton::clicked, this, &frmMain::offerLoad);
    connect(Command(2), &QToolButton::clicked, this, [this] { saveDay(); });
    connect(Command(3), &QToolButton::clicked, this, &frmMain::nextTen);
    connect(Command(4), &QToolButton::clicked, this, &frmMain::previousTen);
    connect(Command(5), &QToolButton::clicked, this, &frmMain::close);
    connect(Command(6), &QToolButton::clicked, this, [this] {
        Progress();
        if (openers.topTen)
            openers.topTen();
    });
    connect(Command(7), &QToolButton::clicked, this, [this] {
        if (openers.dailyLog)
            openers.dailyLog();
    });
    connect(Command(8), &QToolButton::clicked, this, [this] {
        if (openers.ranking)
            openers.ranking();
    });
    connect(Command(9), &QToolButton::clicked, this, [this] {
        if (saveDay() && openers.toolbox)
            openers.toolbox();
    });
    connect(Command(10), &QToolButton::clicked, this, [this] {
        if (openers.format)
            openers.format();
    });
}

void frmMain::buildRows(QWidget* surface)
{
    const QColor headingColour(192, 255, 192);
    struct Heading {
        const char* name;
        const char16_t* caption;
        int left, width;
        Qt::Alignment align;
    };
    const Heading headings[] = {
        {"Label1", u"增加或減少", AddLeft, NumLeft - AddLeft - 15, Qt::AlignHCenter},
        {"Label2", u"題號", NumLeft, NumWidth, Qt::AlignHCenter},
        {"Label3", u"問題形容", QuesLeft, QuesWidth, Qt::AlignHCenter},
        {"Label4", u"次數", CntLeft, CntWidth, Qt::AlignHCenter},
    };
    for (const auto& h : headings) {
        auto* l = borderedLabel(surface, QString::fromLatin1(h.name), QString::fromUtf16(h.caption));
        l->setAlignment(h.align | Qt::AlignVCenter);
        l->setFont(mingFont(h.name == QByteArrayView("Label1") ? 8.25 : 9));
        setTextColour(l, headingColour);
        l->setGeometry(twRect(h.left, HeadingTop, h.width, HeadingHeight));
    }

    const QFont rowFont = mingFont(11.25, true);
    for (int k = 0; k < 10; ++k) {
        const int top = RowTop + k * RowPitch;
        auto* add = new QPushButton(QStringLiteral("+"), surface);
        add->setObjectName(QStringLiteral("cmdAdd_%1").arg(k));
        add->setFont(mingFont(11.25, true));
        add->setGeometry(twRect(AddLeft, top, RowHeight, RowHeight));
        auto* del = new QPushButton(QStringLiteral("-"), surface);
        del->setObjectName(QStringLiteral("cmdDel_%1").arg(k));
        del->setFont(mingFont(11.25));
        del->setGeometry(twRect(DelLeft, top, RowHeight, RowHeight));

        auto* num = borderedLabel(surface, QStringLiteral("labNum_%1").arg(k));
        num->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        num->setFont(rowFont);
        num->setGeometry(twRect(NumLeft, top, NumWidth, RowHeight));
        auto* ques = borderedLabel(surface, QStringLiteral("labQues_%1").arg(k));
        ques->setFont(rowFont);
        ques->setGeometry(twRect(QuesLeft, top, QuesWidth, RowHeight));
        auto* cnt = new QLineEdit(surface);
        cnt->setObjectName(QStringLiteral("txtCnt_%1").arg(k));
        cnt->setAlignment(Qt::AlignRight);
        cnt->setFont(rowFont);
        cnt->setGeometry(twRect(CntLeft, top, CntWidth, RowHeight));

        cmdAdd_[k] = add;
        cmdDel_[k] = del;
        labNum_[k] = num;
        labQues_[k] = ques;
        txtCnt_[k] = cnt;
        connect(add, &QPushButton::clicked, this, [this, k] { count(k, +1); });
        connect(del, &QPushButton::clicked, this, [this, k] { count(k, -1); });
    }
    // Keyboard order follows the rows: "+", "-", count box, next row.
    for (int k = 0; k < 10; ++k) {
        setTabOrder(cmdAdd_[k], cmdDel_[k]);
        setTabOrder(cmdDel_[k], txtCnt_[k]);
        if (k < 9)
            setTabOrder(txtCnt_[k], cmdAdd_[k + 1]);
    }
}

void frmMain::buildStatusBar()
{
    sb_ = new QStatusBar(this);
    sb_->setObjectName(QStringLiteral("sb"));
    sb_->setSizeGripEnabled(false);
    panel1_ = new QLabel(sb_);
    panel1_->setMinimumWidth(tw(5625));
    panelDate_ = new QLabel(sb_);
    panelDate_->setFixedWidth(tw(1440));
    panelTime_ = new QLabel(sb_);
    panelTime_->setFixedWidth(tw(1440));
    for (QLabel* l : {panel1_, panelDate_, panelTime_})
        l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken);
    sb_->addWidget(panel1_, 1);
    sb_->addPermanentWidget(panelDate_);
    sb_->addPermanentWidget(panelTime_);
    setStatusBar(sb_);

    // The status bar keeps its own date and time current.
    auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale locale = QLocale::system();
        panelDate_->setText(locale.toString(now.date(), QLocale::ShortFormat));
        panelTime_->setText(locale.toString(now.time(), QLocale::ShortFormat));
    };
    tick();
    auto* clock = new QTimer(sb_);
    connect(clock, &QTimer::timeout, sb_, tick);
    clock->start(1000);
}

QString frmMain::statusText() const
{
    return panel1_->text();
}

void frmMain::ShowColor()
{
    for (QLineEdit* box : txtCnt_)
        setTextColour(box, numericValue(box->text()) == 0 ? DarkBlue : Red);
}

void frmMain::Progress()
{
    runProgressOnce(pb_);
}

void frmMain::resetCounts()
{
    QuestionTable& t = ctx_.table;
    for (int p = 0; p < t.QuesCount; ++p)
        t.QuesCnt[p] = 0.0;
    for (int k = 0; k < 10; ++k)
        if (!labNum_[k]->text().isEmpty())
            txtCnt_[k]->setText(QStringLiteral("0"));
}

void frmMain::count(int k, int step)
{
    QLineEdit* box = txtCnt_[k];
    const QString number = labNum_[k]->text();
    const double current = numericValue(box->text());
    // The row recovers its question from the number it shows (number - 1);
    // a number with no table position behind it changes nothing.
    const double n = numericValue(number);
    const int position = int(std::nearbyint(n)) - 1;
    const bool hasQuestion = !number.isEmpty() && n == std::nearbyint(n) && position >= 0
        && position < TableCapacity;
    if (hasQuestion && (step > 0 || current > 0)) {
        box->setText(numberText(current + step));
        ctx_.table.QuesCnt[position] = numericValue(box->text());
    }
    ShowColor();
}

void frmMain::showPage(int from)
{
    QuestionTable& t = ctx_.table;
    t.ViewPos = from;
    for (int k = 0; k < 10; ++k) {
        if (t.ViewPos < t.QuesCount) {
            labNum_[k]->setText(t.QuesNum[t.ViewPos]);
            labQues_[k]->setText(t.QuesText[t.ViewPos]);
            txtCnt_[k]->setText(countText(t.QuesCnt[t.ViewPos]));
            ++t.ViewPos;
        } else {
            for (int r = k; r < 10; ++r) {
                labNum_[r]->clear();
                labQues_[r]->clear();
                txtCnt_[r]->clear();
            }
            break;
        }
    }
}

void frmMain::fillRows()
{
    showPage(ctx_.table.ViewPos);
}

void frmMain::nextTen()
{
    Progress();
    if (ctx_.table.ViewPos < ctx_.table.QuesCount)
        fillRows();
    ShowColor();
}

void frmMain::previousTen()
{
    Progress();
    showPage(std::max(0, ctx_.table.ViewPos - 20));
    ShowColor();
}

void frmMain::offerLoad()
{
    mnuLoad_->popup(QCursor::pos());
}

void frmMain::loadToday()
{
    const QString todayName = ctx_.todayText() + QStringLiteral(".sco");
    fs::path path = ctx_.folder.reportFile(todayName);
    QString name = todayName;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        path = ctx_.folder.reportFile(TemplateFileName);
        name = TemplateFileName;
    }
    loadFile(path, name);
}

void frmMain::loadPast()
{
    frmLoad chooser(ctx_.folder, this);
    const QString chosen = chooser.choose();
    // Closing the chooser without a choice leaves the table as it is.
    if (chosen.isEmpty())
        return;
    loadFile(ctx_.folder.reportFile(chosen), chosen);
}

bool frmMain::loadFile(const fs::path& path, const QString& dayFileName)
{
    // The file is read whole before anything changes: a file that cannot be
    // read or does not fit leaves the table, the rows and the buttons as
    // they were.
    auto records = readDayFile(path);
    if (records) {
        for (size_t i = 0; i < records->size(); ++i) {
            if (auto bad = checkQuestionText((*records)[i].text)) {
                records = Error{QStringLiteral("檔案 %1 第 %2 行：%3")
                                    .arg(toQString(path.filename()))
                                    .arg(i + 1)
                                    .arg(bad->message)};
                break;
            }
        }
    }
    if (!records) {
        ctx_.prompts.message(QStringLiteral("無法載入資料，問題表沒有改變。\n\n%1").arg(records.error()));
        return false;
    }

    QuestionTable& t = ctx_.table;
    t.QuesCount = int(records->size());
    t.ViewPos = 0;
    ctx_.edit.EditCount = t.QuesCount;
    for (int p = 0; p < t.QuesCount; ++p) {
        const DayRecord& r = (*records)[p];
        t.QuesNum[p] = r.number;
        t.QuesText[p] = r.text;
        t.QuesCnt[p] = r.count;
    }
    showPage(0);
    t.ViewPos = 10;
    Progress();
    for (int n : {2, 3, 4, 6, 7, 8, 9, 10})
        Command(n)->setEnabled(true);
    if (path == ctx_.folder.reportFile(TemplateFileName)) {
        // A fresh copy of the template starts the day at 0.
        resetCounts();
    }
    ShowColor();
    t.DayFileName = dayFileName;
    panel1_->setText(QStringLiteral("載入完畢!  題數:%1 檔案:%2").arg(t.QuesCount).arg(t.DayFileName));
    ctx_.prompts.beep();
    return true;
}

bool frmMain::saveDay()
{
    Progress();
    QuestionTable& t = ctx_.table;
    // A table that came from the template is named at its first save, by
    // the date of that save.
    const QString name = t.DayFileName == TemplateFileName ? ctx_.todayText() + QStringLiteral(".sco")
                                                             : t.DayFileName;
    if (auto failed = writeDayFile(ctx_.folder.reportFile(name), tableRecords(t))) {
        ctx_.prompts.beep();
        ctx_.prompts.message(QStringLiteral("檔案儲存案錯誤!!請恰程式設計人員!!\n\n%1\n\n今天的次數仍保留在程式中，"
                                            "請排除問題後再按一次「儲存」。")
                                 .arg(failed->message));
        return false;
    }
    t.DayFileName = name;
    ctx_.prompts.beep();
    panel1_->setText(QStringLiteral("儲存完畢! 問題總數:%1 檔名:%2").arg(t.QuesCount).arg(t.DayFileName));
    return true;
}

} // namespace morrowby
