// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/frmWife.h"

#include "ui/style_pictures.h"
#include "ui/painted_background.h"
#include "ui/ui_units.h"
#include "maintenance/frmHelp.h"
#include "maintenance/frmModify.h"
#include "maintenance/rest_animation.h"
#include "tally/frmMain.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace morrowby {

namespace {

// Shows the toolbox and, once it is gone, opens the window that was chosen in it. The editor and
// help buttons only note the choice in next_ and accept the dialog; run returns the choice and
// openToolbox acts on it. The two links and the count reset do their work while the toolbox stays
// open. installToolbox gives the main window the function that starts all this.
constexpr int FormWidth = 5160, FormHeight = 3150;

const QString ResetQuestion = QStringLiteral("確定嗎? 此動作會將表單內的次數都歸零,此動作無法復原!");

Gradient toolboxGradient()
{
    // For i from 1 to 800, a vertical line at i: red i, green 0, blue i / 2.
    Gradient g;
    g.lines = Qt::Vertical;
    // Red passes 255 after i = 255 and blue after i = 510, and the last step would have 800 and
    // 400, so both go through colourComponent before QColor gets them.
    for (int i = 1; i <= 800; ++i)
        g.steps.push_back({double(i), QColor(colourComponent(i), 0, colourComponent(i / 2.0))});
    return g;
}

} // namespace

frmWife::frmWife(frmMain& main, UrlOpener openUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main), openUrl_(std::move(openUrl))
{
    setObjectName(QStringLiteral("frmWife"));
    setWindowTitle(QStringLiteral("老婆專用工具箱"));
    setFixedSize(twSize(FormWidth, FormHeight));
    auto* surface = paintedSurface(this, toolboxGradient());

    struct Button {
        int n;
        const char16_t* caption;
        const char16_t* tip;
        QStyle::StandardPixmap icon;
        int left, width, height;
    };
    // Top row, left to right.
    const Button buttons[] = {
        {1, u"", u"參觀我的網頁", QStyle::SP_DriveNetIcon, 120, 615, 615},
        {2, u"", u"寫信給我", QStyle::SP_MessageBoxInformation, 795, 615, 615},
        {5, u"", u"簡易說明檔", QStyle::SP_DialogHelpButton, 1470, 615, 615},
        {3, u"修改資料", u"新增.刪除或修改問題", QStyle::SP_FileDialogDetailedView, 2145, 1335, 735},
        {4, u"次數歸零", u"注意!!不能復原!!!", QStyle::SP_BrowserReload, 3540, 1335, 735},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(surface);
        button->setFocusPolicy(Qt::TabFocus); // Tab reaches it; a click leaves the focus
        button->setObjectName(QStringLiteral("Command%1").arg(b.n));
        button->setText(QString::fromUtf16(b.caption));
        button->setToolTip(QString::fromUtf16(b.tip));
        if (button->text().isEmpty())
            button->setAccessibleName(button->toolTip()); // a picture without a caption
        button->setIcon(styleIcon(b.icon));
        button->setToolButtonStyle(button->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        button->setGeometry(twRect(b.left, 120, b.width, b.height));
        // The table is in screen order, so the button's own number picks its place here: the third
        // from the left is Command(5), and the connections below use these numbers.
        commands_[b.n - 1] = button;
    }

    label1_ = new QLabel(surface);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFrameShape(QFrame::Box);
    // The frame runs from 120 to 5040 across. The text (240 to 3000) and the clip (3120 to 4920)
    // keep 120 from its sides and from each other; made after the frame, they lie above it.
    label1_->setGeometry(twRect(120, 975, FormWidth - 240, FormHeight - 1095));

    label2_
        = new QLabel(QStringLiteral("請你尊重智慧財產權, 寫程式是很累的...有問題請來信或者參觀作者的網站"), surface);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setWordWrap(true);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label2_->setFont(mingFont(9));
    QPalette lp = label2_->palette();
    lp.setColor(QPalette::WindowText, Qt::black);
    label2_->setPalette(lp);
    label2_->setGeometry(twRect(240, 1095, 2760, 1815));

    aniRest_ = new RestAnimation(surface);
    aniRest_->setObjectName(QStringLiteral("aniRest"));
    aniRest_->setGeometry(twRect(3120, 1095, 1800, 1350));

    connect(Command(1), &QToolButton::clicked, this, [this] { openUrl_(authorHomePageUrl()); });
    connect(Command(2), &QToolButton::clicked, this, [this] { openUrl_(authorMailUrl()); });
    connect(Command(3), &QToolButton::clicked, this, [this] {
        // Set before accept, which ends the exec in run. The editor is not opened from here, where
        // the modal toolbox would still be in front of it.
        next_ = Next::Editor;
        accept();
    });
    connect(Command(4), &QToolButton::clicked, this, &frmWife::resetCounts);
    connect(Command(5), &QToolButton::clicked, this, [this] {
        next_ = Next::Help;
        accept();
    });
}

frmWife::Next frmWife::run()
{
    // Closing the box without a choice leaves this value, so an earlier choice cannot come back
    // from a second run.
    next_ = Next::Nothing;
    exec();
    return next_;
}

// Opening the window usually brings both a Show and an activation, and coming back from another
// window brings a further activation, so the clip's open is called repeatedly with the same file.
bool frmWife::event(QEvent* e)
{
    // Each activation opens the clip (the painting is kept as a picture).
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        aniRest_->open(main_.context().folder.file(RestClipName));
    return QDialog::event(e);
}

void frmWife::resetCounts()
{
    if (!main_.context().prompts.okCancel(ResetQuestion))
        return;
    // The boxes are not recoloured, and nothing is saved.
    main_.resetCounts();
}

void openToolbox(frmMain& main, const UrlOpener& openUrl)
{
    // Declared outside the block because it has to outlive the toolbox.
    frmWife::Next next;
    {
        frmWife toolbox(main, openUrl, &main);
        next = toolbox.run();
    } // the toolbox is unloaded before the next window opens
    switch (next) {
    // The editor is modal and lives only for this case. Its callback runs at the end of a save,
    // while the editor is still open.
    case frmWife::Next::Editor: {
        frmModify editor(
            main.context(), [&main] { main.listRewritten(); }, &main);
        editor.exec();
        break;
    }
    case frmWife::Next::Help:
        // Returns at once: the help window is a child of the main window and stays open after this
        // function has ended.
        showHelp(main.context().folder, &main);
        break;
    case frmWife::Next::Nothing:
        break;
    }
}

void installToolbox(frmMain& main, UrlOpener openUrl)
{
    // The opener is moved into the closure, since the parameter ends with this call. The main
    // window is held by reference, and the closure is kept in that window's own openers.
    main.openers.toolbox = [&main, openUrl = std::move(openUrl)] { openToolbox(main, openUrl); };
}

} // namespace morrowby
