// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tally/frmLoad.h"

#include "core/date_text.h"
#include "ui/file_list_box.h"
#include "ui/painted_background.h"
#include "ui/ui_units.h"
#include "ui/widget_parts.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>

#include <algorithm>

namespace morrowby {

namespace {

Gradient chooserGradient()
{
    Gradient g;
    for (int i = 100; i <= 900; ++i)
        g.steps.push_back(
            {double(i - 100), QColor(colourComponent(i / 4.0), colourComponent(i / 3.0), colourComponent(i / 2.0))});
    return g;
}

} // namespace

frmLoad::frmLoad(const ProgramFolder& folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), folder_(folder)
{
    setObjectName(QStringLiteral("frmLoad"));
    setWindowTitle(QStringLiteral("選擇載入日期"));
    setFixedSize(twSize(3180, 2610 - 405));
    auto* surface = paintedSurface(this, chooserGradient());

    auto* days = new FileListBox(QStringLiteral("*.sco"), surface);
    fle_ = days;
    fle_->setObjectName(QStringLiteral("fle"));
    fle_->setToolTip(QStringLiteral("雙擊後載入檔案"));
    fle_->setAccessibleName(QStringLiteral("日期清單"));
    fle_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette lp = fle_->palette();
    lp.setColor(QPalette::Base, QColor(192, 192, 255));
    lp.setColor(QPalette::Text, Qt::black);
    fle_->setPalette(lp);
    fle_->setGeometry(twRect(60, 60, 1575, 2250 - 405));
    days->setFolder(folder_.report());

    struct Caption {
        int index;
        const char16_t* text;
        QColor captionColour, valueColour;
    };
    // Name, size and date from top to bottom.
    const Caption captions[] = {
        {1, u"檔案名稱", QColor(128, 128, 128), QColor(255, 0, 255)},
        {0, u"檔案大小", QColor(192, 192, 192), QColor(255, 192, 128)},
        {2, u"修改日期", Qt::black, Qt::black},
    };
    int top = 60;
    for (const auto& c : captions) {
        auto* caption = new QLabel(QString::fromUtf16(c.text), surface);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(c.index));
        setTextColour(caption, c.captionColour);
        caption->setGeometry(twRect(1710, top, 1380, 255));
        auto* value = new QLabel(surface);
        value->setObjectName(QStringLiteral("labSize_%1").arg(c.index));
        value->setFrameShape(QFrame::Box);
        value->setTextFormat(Qt::PlainText); // a file name is shown as it is
        setTextColour(value, c.valueColour);
        value->setGeometry(twRect(1710, top + 270, 1380, 285));
        labSize_[c.index] = value;
        top += 660;
    }
    // The modification date and time, whole, in the locales the desk uses:
    // the box and the window grow where the design width cuts it off.
    const QDateTime longest(QDate(2026, 12, 24), QTime(23, 58));
    int needed = 0;
    for (const QLocale& locale : {QLocale(), QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale::c()})
        needed = std::max(needed, labSize_[2]->fontMetrics().horizontalAdvance(shortDateTimeText(locale, longest)));
    needed += 2 * labSize_[2]->frameWidth() + labSize_[2]->fontMetrics().averageCharWidth();
    if (needed > labSize_[2]->width()) {
        labSize_[2]->resize(needed, labSize_[2]->height());
        setFixedWidth(std::max(width(), labSize_[2]->geometry().right() + tw(90)));
    }

    // Nothing is chosen or shown until the operator picks an entry: Qt would
    // make the first entry current when the list takes the focus.
    fle_->setCurrentIndex(QModelIndex());
    // The operator's selection (a click, or the arrow keys) shows details;
    // only a double-click, or Enter on a selected entry, chooses. Qt's
    // activation is left unused: some styles activate on a single click.
    connect(fle_, &QListWidget::itemSelectionChanged, this, &frmLoad::showDetails);
    connect(fle_, &QListWidget::itemDoubleClicked, this, &frmLoad::pick);
    fle_->installEventFilter(this);
}

bool frmLoad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fle_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem* item = selectedEntry())
                pick(item);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QListWidgetItem* frmLoad::selectedEntry() const
{
    const QList<QListWidgetItem*> selected = fle_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString frmLoad::choose()
{
    chosen_.clear();
    exec();
    return chosen_;
}

void frmLoad::showDetails()
{
    const QListWidgetItem* item = selectedEntry();
    if (!item)
        return;
    const QString name = item->text();
    const QFileInfo info(toQString(folder_.reportFile(name)));
    labSize_[1]->setText(name);
    if (info.exists()) {
        labSize_[0]->setText(QStringLiteral(" %1Bytes").arg(info.size()));
        labSize_[2]->setText(shortDateTimeText(QLocale(), info.lastModified()));
    } else {
        labSize_[0]->clear();
        labSize_[2]->clear();
    }
}

void frmLoad::pick(const QListWidgetItem* item)
{
    if (item) {
        chosen_ = item->text();
        accept();
    }
}

} // namespace morrowby
