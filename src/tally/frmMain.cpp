// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tally/frmMain.h"

#include "ui/style_pictures.h"
#include "ui/after_paint.h"
#include "ui/painted_background.h"
#include "ui/ui_units.h"
#include "ui/widget_parts.h"
#include "core/count_value.h"
#include "core/date_text.h"
#include "tally/daily_log_command.h"
#include "tally/frmLoad.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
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

#include <algorithm>
#include <cmath>

namespace morrowby {

namespace {

// Layout in twips.
constexpr int RowTop = 1320;  // top of row 0
// Row k starts at RowTop + k * RowPitch, so row 9 starts at 1320 + 9 * 480 = 5640. The pitch must
// stay above RowHeight: 480 - 375 leaves a gap of 105 twips between rows.
constexpr int RowPitch = 480; // rows are 480 twips apart
constexpr int RowHeight = 375;
// Each column must end before the next begins: "+" ends at 60 + 375 = 435 and "-" starts at 480,
// while the count column ends at 7500 + 1095 = 8595, inside the window width of 8820. A change to
// one left or width has to be checked against its neighbours here.
constexpr int AddLeft = 60, DelLeft = 480, NumLeft = 900, NumWidth = 675;
constexpr int QuesLeft = 1620, QuesWidth = 5805, CntLeft = 7500, CntWidth = 1095;
constexpr int HeadingTop = 960, HeadingHeight = 300;

const QColor DarkBlue(0, 0, 128);
const QColor Red(255, 0, 0);

Gradient mainGradient()
{
    // For i from 100 to 900: a line at i - 100, red = green = i / 3, blue = i.
    Gradient g;
    // The raw values leave the 0 to 255 range of a colour channel: blue does so from i = 256, red
    // and green once i passes 765. That is why each one goes through colourComponent before it
    // reaches QColor.
    for (int i = 100; i <= 900; ++i)
        g.steps.push_back(
            {double(i - 100), QColor(colourComponent(i / 3.0), colourComponent(i / 3.0), colourComponent(i))});
    return g;
}

} // namespace

// The build order matters: the rows and the toolbar exist before buildKeys, which sets tooltips on
// their widgets and installs the filter on the count boxes, and the status bar exists before
// resize asks for its height. The window starts with empty rows; showDay fills them once a day is
// loaded.
frmMain::frmMain(AppContext& context, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                      | Qt::WindowCloseButtonHint),
      ctx_(context), day_(context.folder, context.table, context.edit, context.prompts, context.today)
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
    // The menu after the list editor's save, dismissed: a choice runs its
    // load at once, so one still pending means none was made.
    connect(mnuLoad_, &QMenu::aboutToHide, this, [this] {
        // The zero timer lets the menu finish first: Qt emits aboutToHide before the chosen
        // action's triggered. By the time this runs, loadToday or loadPast has cleared
        // reloadPending_ if an entry was picked; checked directly, the flag would still be set and
        // the file would be loaded twice.
        QTimer::singleShot(0, this, [this] {
            if (!reloadPending_)
                return;
            // Cleared before the reload, so that a later closing of the menu does not reload
            // again.
            reloadPending_ = false;
            if (day_.reloadRewritten())
                showDay();
            else
                showStatus();
        });
    });
    buildKeys();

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
    // The array order is the order on screen from left to right, while n is the command's
    // identity, used for its object name, its slot in commands_ and its key. Moving an entry
    // therefore moves only the button.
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
        button->setFocusPolicy(Qt::TabFocus); // Tab reaches it; a click leaves the focus
        button->setObjectName(QStringLiteral("Command%1").arg(b.n));
        button->setText(QString::fromUtf16(b.caption));
        button->setIcon(styleIcon(b.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFont(b.small ? mingFont(8.25) : mingFont(9));
        // Nine buttons of 855 twips and one of 615 make 8310, which fits into the window width of
        // 8820.
        const int width = b.n == 5 ? 615 : 855;
        button->setGeometry(twRect(left, 135, width, 735));
        left += width;
        // Until a day is loaded only loading and closing make sense; showDay enables the other
        // eight.
        button->setEnabled(b.n == 1 || b.n == 5);
        commands_[b.n - 1] = button;
    }
    // A click opens the load menu at the mouse, Ctrl+O or Space below the button.
    connect(Command(1), &QToolButton::clicked, this, [this] { mnuLoad_->popup(popupPoint(Command(1))); });
    connect(Command(2), &QToolButton::clicked, this, [this] { saveDay(); });
    connect(Command(3), &QToolButton::clicked, this, &frmMain::nextTen);
    connect(Command(4), &QToolButton::clicked, this, &frmMain::previousTen);
    connect(Command(5), &QToolButton::clicked, this, &frmMain::close);
    // The openers are set from outside and may be empty. Calling an empty std::function would
    // throw, so each one is tested before its call.
    connect(Command(6), &QToolButton::clicked, this, [this] {
        Progress();
        if (openers.topTen)
            openers.topTen();
    });
    // "匯入Excel": today's counts into the daily log workbook, through the
    // context's office.
    connect(Command(7), &QToolButton::clicked, this, [this] { runDailyLog(ctx_); });
    connect(Command(8), &QToolButton::clicked, this, [this] {
        if (openers.ranking)
            openers.ranking();
    });
    // The save comes first and must succeed: when saveDay returns false, the toolbox stays closed.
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
    // The first heading spans both the "+" and "-" columns: 900 - 60 - 15 = 825 twips, ending 15
    // before the number column.
    const Heading headings[] = {
        {"Label1", u"增加或減少", AddLeft, NumLeft - AddLeft - 15, Qt::AlignHCenter},
        {"Label2", u"題號", NumLeft, NumWidth, Qt::AlignHCenter},
        {"Label3", u"問題形容", QuesLeft, QuesWidth, Qt::AlignHCenter},
        {"Label4", u"次數", CntLeft, CntWidth, Qt::AlignHCenter},
    };
    for (const auto& h : headings) {
        auto* l = borderedLabel(surface, QString::fromLatin1(h.name), QString::fromUtf16(h.caption));
        l->setAlignment(h.align | Qt::AlignVCenter);
        // The view compares the characters of the name; a plain == between two const char pointers
        // would compare addresses.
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
        // Numbers and texts come from the day files: shown as written, never as markup.
        num->setTextFormat(Qt::PlainText);
        ques->setTextFormat(Qt::PlainText);
        ques->setFont(rowFont);
        ques->setGeometry(twRect(QuesLeft, top, QuesWidth, RowHeight));
        auto* cnt = new QLineEdit(surface);
        cnt->setObjectName(QStringLiteral("txtCnt_%1").arg(k));
        cnt->setAlignment(Qt::AlignRight);
        cnt->setFont(rowFont);
        cnt->setGeometry(twRect(CntLeft, top, CntWidth, RowHeight));

        // The widgets go into their arrays before nameRow(k) at the end of the loop body, because
        // nameRow reads the labels and names the controls through these arrays.
        cmdAdd_[k] = add;
        cmdDel_[k] = del;
        labNum_[k] = num;
        labQues_[k] = ques;
        txtCnt_[k] = cnt;
        // k is captured by value, since the loop variable is gone when a click arrives.
        connect(add, &QPushButton::clicked, this, [this, k] { count(k, +1); });
        connect(del, &QPushButton::clicked, this, [this, k] { count(k, -1); });
        nameRow(k);
    }
    // Keyboard order follows the rows: "+", "-", count box, next row.
    for (int k = 0; k < 10; ++k) {
        // This is a second loop because the link from row k to row k + 1 needs the next row's
        // button to exist. Row 9 has no successor, hence the check.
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
    panel1_->setTextFormat(Qt::PlainText); // it names the day file
    panel1_->setMinimumWidth(tw(5625));
    panelDate_ = new QLabel(sb_);
    panelDate_->setFixedWidth(tw(1440));
    panelTime_ = new QLabel(sb_);
    panelTime_->setFixedWidth(tw(1440));
    for (QLabel* l : {panel1_, panelDate_, panelTime_})
        l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken);
    // The stretch factor gives the message panel the width left over by the two fixed panels,
    // which sit at the right as permanent widgets and are not hidden by temporary messages.
    sb_->addWidget(panel1_, 1);
    sb_->addPermanentWidget(panelDate_);
    sb_->addPermanentWidget(panelTime_);
    setStatusBar(sb_);

    // The status bar keeps its own date and time current.
    auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale locale = QLocale::system();
        panelDate_->setText(locale.toString(now.date(), QLocale::ShortFormat));
        panelTime_->setText(shortTimeText(locale, now.time()));
    };
    // Called once by hand, or both panels would stay blank until the first timeout a second later.
    tick();
    auto* clock = new QTimer(sb_);
    connect(clock, &QTimer::timeout, sb_, tick);
    clock->start(1000);
}

QString frmMain::statusText() const
{
    return panel1_->text();
}

void frmMain::setStatusText(const QString& text)
{
    // The text goes through day_ because showStatus copies from there; written to the panel alone,
    // it would be lost at the next showStatus.
    day_.setStatus(text);
    showStatus();
}

void frmMain::showStatus()
{
    panel1_->setText(day_.status());
}

void frmMain::showCaption()
{
    // A recovered day never saved is named by its own date until its save.
    const QDate pending = day_.pendingDate();
    if (pending.isValid()) {
        // The ordinary title is kept only on the first call with a pending date. Later calls find
        // caption_ filled and leave it, otherwise the dated title would be saved as the ordinary
        // one. An empty caption_ thus means that the title is not replaced at present.
        if (caption_.isEmpty())
            caption_ = windowTitle();
        setWindowTitle(ProgramTitle + u' ' + dateText(pending));
    } else if (!caption_.isEmpty()) {
        setWindowTitle(caption_);
        caption_.clear();
    }
}

void frmMain::ShowColor()
{
    // Colours follow the text in the boxes, not the table, so this has to run after the boxes are
    // filled. A value of zero is dark blue and other values are red.
    for (QLineEdit* box : txtCnt_)
        setTextColour(box, numericValue(box->text()) == 0 ? DarkBlue : Red);
}

void frmMain::Progress()
{
    runProgressOnce(pb_);
}

void frmMain::resetCounts()
{
    // A false result leaves the boxes and the status line as they are. Otherwise only rows that
    // show a question number get "0", and the blank rows after the last question stay blank.
    if (!day_.reset())
        return;
    for (int k = 0; k < 10; ++k)
        if (!labNum_[k]->text().isEmpty())
            txtCnt_[k]->setText(QStringLiteral("0"));
    showStatus();
}

// Finds the row showing a table position by comparing question numbers as text, and gives -1 when
// the position is off the page or past the end of the table. The empty check matters because blank
// rows have empty labels and would match an empty number.
int frmMain::rowOf(int position) const
{
    const QString number = position < ctx_.table.QuesCount ? ctx_.table.QuesNum[position] : QString();
    for (int k = 0; k < 10; ++k)
        if (!number.isEmpty() && labNum_[k]->text() == number)
            return k;
    return -1;
}

void frmMain::showPosition(int position)
{
    if (rowOf(position) >= 0)
        return;
    // Integer division gives the first position of the page of ten: position 23 becomes 23 / 10 *
    // 10 = 20, shown in row 3. A row already visible causes no page change, so the operator's page
    // stays put.
    showPage(position / 10 * 10);
    ShowColor();
}

// Brings the rows in line with the changes an undo or redo returned. The page moves only if none
// of the changed positions is visible, and then to the page of the first one; lines that still
// have no row are skipped. The test for an empty list guards front(), which is undefined on an
// empty vector.
void frmMain::showApplied(const std::vector<CountChange>& lines)
{
    // An undo of a row on another page shows that page first.
    bool visible = false;
    for (const CountChange& c : lines)
        visible = visible || rowOf(c.position) >= 0;
    if (!visible && !lines.empty())
        showPosition(lines.front().position);
    for (const CountChange& c : lines)
        if (const int k = rowOf(c.position); k >= 0)
            txtCnt_[k]->setText(countText(c.after));
    ShowColor();
    showStatus();
}

// Without a step to show, only the status text is refreshed and the rows and page remain; redo
// works the same way.
void frmMain::undo()
{
    if (auto lines = day_.undo())
        showApplied(*lines);
    else
        showStatus();
}

void frmMain::redo()
{
    if (auto lines = day_.redo())
        showApplied(*lines);
    else
        showStatus();
}

void frmMain::buildKeys()
{
    // Adds one window shortcut and also records its sequence in keys_. Both are needed:
    // eventFilter consults keys_ to keep the count boxes from taking the key, so a shortcut added
    // without this helper could be lost while a box has the focus.
    const auto key = [this](const QKeySequence& sequence, auto run) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
        keys_.push_back(sequence);
    };
    // One key per row: Ctrl+1 .. Ctrl+0 for "+", with Shift for "-". Each
    // clicks its button, so a key does exactly what the button does.
    for (int k = 0; k < 10; ++k) {
        // The digit is (k + 1) % 10, so row 0 gets Ctrl+1, row 8 gets Ctrl+9 and row 9 gets
        // Ctrl+0.
        const auto digit = Qt::Key(Qt::Key_0 + (k + 1) % 10);
        key(QKeySequence(Qt::CTRL | digit), [this, k] { cmdAdd_[k]->click(); });
        key(QKeySequence(Qt::CTRL | Qt::SHIFT | digit), [this, k] { cmdDel_[k]->click(); });
        const QString d = QString::number((k + 1) % 10);
        cmdAdd_[k]->setToolTip(QStringLiteral("這一題的次數加 1（Ctrl+%1）").arg(d));
        cmdDel_[k]->setToolTip(QStringLiteral("這一題的次數減 1（Ctrl+Shift+%1）").arg(d));
        txtCnt_[k]->setToolTip(
            QStringLiteral("可以輸入次數，再按「+」或「-」從它算起（Ctrl+Z 復原上一筆計數，Ctrl+Y 重做）"));
    }
    // A key for every toolbar command, named in its tooltip. Each clicks
    // its button, so a disabled command stays disabled; none is taken by a
    // count box, and the dialogs opened keep their own keys.
    struct ToolbarKey {
        int n;
        QKeyCombination combination;
        const char16_t* keyName;
        const char16_t* tip;
    };
    const ToolbarKey toolbar[] = {
        {1, Qt::CTRL | Qt::Key_O, u"Ctrl+O", u"載入今日或往日的資料"},
        {2, Qt::CTRL | Qt::Key_S, u"Ctrl+S", u"儲存這一天的次數"},
        {3, QKeyCombination(Qt::Key_PageDown), u"PageDown", u"下十筆資料"},
        {4, QKeyCombination(Qt::Key_PageUp), u"PageUp", u"上十筆資料"},
        {7, Qt::CTRL | Qt::Key_E, u"Ctrl+E",
         u"把今天的次數寫入每日紀錄活頁簿 Report/列印資料.xls（滿十天時備份到 Output/）"},
        {6, Qt::CTRL | Qt::Key_T, u"Ctrl+T", u"今天次數最多的十個問題，可以列印"},
        {8, Qt::CTRL | Qt::Key_R, u"Ctrl+R", u"加總選取的日子，排出前十名"},
        {10, Qt::CTRL | Qt::Key_F, u"Ctrl+F", u"選取日子，匯出每日問題報表"},
        {9, Qt::CTRL | Qt::Key_B, u"Ctrl+B", u"先儲存這一天的次數，再開啟工具箱"},
        {5, Qt::CTRL | Qt::Key_Q, u"Ctrl+Q", u"結束程式（不會儲存）"},
    };
    for (const ToolbarKey& c : toolbar) {
        // Only the number is copied into the lambda, because c refers to an array that ends with
        // this function.
        key(QKeySequence(c.combination), [this, n = c.n] { Command(n)->click(); });
        // Both texts are put in by one arg call, so a percent sign and digit inside the first
        // could not be taken for a place marker of the second.
        Command(c.n)->setToolTip(
            QStringLiteral("%1（%2）").arg(QString::fromUtf16(c.tip), QString::fromUtf16(c.keyName)));
    }
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { undo(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { redo(); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { redo(); });
    // A count box's own undo, redo and paging keys give way to the window's.
    for (QLineEdit* box : txtCnt_)
        box->installEventFilter(this);
}

// Qt sends ShortcutOverride to the focused widget before it tries shortcuts, and a line edit
// accepts it for its own editing keys, which would keep the window's shortcut from running.
// Returning true here stops the event before the box can accept it. Other keys, such as digits or
// arrows, pass on and edit the box as usual.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || std::find(keys_.begin(), keys_.end(), pressed) != keys_.end())
            return true; // not taken by the box: the window's key runs
    }
    return QMainWindow::eventFilter(watched, event);
}

// One press of "+" or "-" in row k. The value handed to press is the one in the box, so a count
// typed by hand is the starting point even if the table holds another. The box changes only when
// press returns a new count; colour and status are refreshed in either case.
void frmMain::count(int k, int step)
{
    QLineEdit* box = txtCnt_[k];
    const QString number = labNum_[k]->text();
    // The row recovers its question from the number it shows (number - 1);
    // a number with no table position behind it changes nothing.
    const double n = numericValue(number);
    const int position = int(std::nearbyint(n)) - 1;
    // An empty row and a number with a fraction are turned away here: "12" leads to position 11,
    // while "2.5" differs from its rounded value and never reaches press.
    if (!number.isEmpty() && n == std::nearbyint(n))
        if (const auto after = day_.press(position, numericValue(box->text()), step))
            box->setText(countText(*after));
    ShowColor();
    showStatus();
}

// Fills the ten rows from table position `from` and leaves ViewPos one past the last question
// shown, which the paging methods rely on. With 23 questions and from = 20, rows 0 to 2 are
// filled, rows 3 to 9 are blanked and ViewPos ends at 23. A start at or past QuesCount blanks all
// ten rows. Colours are left to the caller, who runs ShowColor afterwards.
void frmMain::showPage(int from)
{
    QuestionTable& t = ctx_.table;
    t.ViewPos = from;
    for (int k = 0; k < 10; ++k) {
        if (t.ViewPos < t.QuesCount) {
            labNum_[k]->setText(t.QuesNum[t.ViewPos]);
            labQues_[k]->setText(t.QuesText[t.ViewPos]);
            txtCnt_[k]->setText(countText(t.QuesCnt[t.ViewPos]));
            // Comes after the labels are set, because nameRow builds the accessible names from
            // their text.
            nameRow(k);
            ++t.ViewPos;
        } else {
            // Blanks this row and those below it, so nothing of the previous page remains; the
            // break then ends the outer loop, as the rest is done.
            for (int r = k; r < 10; ++r) {
                labNum_[r]->clear();
                labQues_[r]->clear();
                txtCnt_[r]->clear();
                nameRow(r);
            }
            break;
        }
    }
}

void frmMain::nameRow(int k)
{
    // The captions stay "+" and "-": a screen reader hears which question a
    // row's controls count.
    const QString number = labNum_[k]->text();
    if (number.isEmpty()) {
        // The first arg fills %1 with the row's place on screen, counted from 1, and leaves %2 for
        // the three calls below.
        const QString empty = QStringLiteral("第 %1 列 %2：這一列沒有問題").arg(k + 1);
        cmdAdd_[k]->setAccessibleName(empty.arg(QStringLiteral("加一")));
        cmdDel_[k]->setAccessibleName(empty.arg(QStringLiteral("減一")));
        txtCnt_[k]->setAccessibleName(empty.arg(QStringLiteral("次數")));
        return;
    }
    const QString text = labQues_[k]->text();
    // Number and text go in together: with two chained calls, a "%2" inside a question's text
    // would be replaced as well.
    cmdAdd_[k]->setAccessibleName(QStringLiteral("第 %1 題 加一：%2").arg(number, text));
    cmdDel_[k]->setAccessibleName(QStringLiteral("第 %1 題 減一：%2").arg(number, text));
    txtCnt_[k]->setAccessibleName(QStringLiteral("第 %1 題 次數").arg(number));
}

void frmMain::fillRows()
{
    // ViewPos already points past the page on screen, so this shows the following ten and does not
    // redraw the current ones.
    showPage(ctx_.table.ViewPos);
}

void frmMain::nextTen()
{
    Progress();
    // On the last page ViewPos has reached QuesCount and the page stays; without the check, ten
    // blank rows would appear.
    if (ctx_.table.ViewPos < ctx_.table.QuesCount)
        fillRows();
    ShowColor();
}

void frmMain::previousTen()
{
    Progress();
    // Twenty is taken off because ViewPos stands after the shown page: ten for that page and ten
    // for the one before. From 30 the page starts at 10; on the first page 10 - 20 is negative and
    // is held at 0.
    showPage(std::max(0, ctx_.table.ViewPos - 20));
    ShowColor();
}

void frmMain::offerLoad()
{
    mnuLoad_->popup(QCursor::pos());
}

void frmMain::loadToday()
{
    // Marks the pending reload as settled by this choice, before the timer set by the closing menu
    // looks at the flag.
    reloadPending_ = false;
    if (day_.loadToday())
        showDay();
    else
        showStatus();
}

void frmMain::loadPast()
{
    // This must come before the chooser opens: its modal event loop lets the menu's zero timer
    // run, which would otherwise reload the day behind the dialog.
    reloadPending_ = false;
    frmLoad chooser(ctx_.folder, this);
    const QString chosen = chooser.choose();
    // Closing the chooser without a choice leaves the table as it is, unless
    // the list editor rewrote its file: then it is loaded again from there.
    if (chosen.isEmpty()) {
        if (day_.reloadRewritten())
            showDay();
        return;
    }
    if (day_.loadDay(chosen))
        showDay();
    else
        showStatus();
}

// Shared last step of a successful load, reload or recovery: it returns to the first page and
// brings the buttons, colours, status and title up to date. Callers use it only after day_ reports
// success.
void frmMain::showDay()
{
    showPage(0);
    // With fewer than ten questions showPage stops earlier, for example at 4; the first page
    // nevertheless counts as ten positions here.
    ctx_.table.ViewPos = 10;
    Progress();
    for (int n : {2, 3, 4, 6, 7, 8, 9, 10})
        Command(n)->setEnabled(true);
    // Follows showPage, since the colours are read from the freshly filled boxes.
    ShowColor();
    showStatus();
    showCaption();
    // A day is loaded: "匯入Excel" may be pressed, so the office gets ready
    // behind the window once it shows the day.
    callAfterNextPaint(*this, ctx_.officeWanted);
}

bool frmMain::saveDay()
{
    Progress();
    // Status and title are refreshed whether or not the save worked, so a failure can show its
    // text, and the dated title goes away once no date is pending. The result is passed on for
    // callers that must not continue after a failed save.
    const bool saved = day_.save();
    showStatus();
    showCaption();
    return saved;
}

void frmMain::listRewritten()
{
    day_.listRewritten();
    // Set before the menu opens: popup returns at once, and the reload is decided later, by a load
    // entry or by the handler for a dismissed menu.
    reloadPending_ = true;
    offerLoad();
}

bool frmMain::recover(const UnsavedChanges& changes)
{
    // On false the window is left untouched and the caller learns that nothing was recovered. On
    // true the day is shown like a loaded one, and showCaption puts its date in the title while it
    // is pending.
    if (!day_.recover(changes))
        return false;
    showDay();
    return true;
}

} // namespace morrowby
