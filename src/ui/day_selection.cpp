// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/day_selection.h"

#include "ui/selection_list.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace morrowby {

// Joins a file list, a popup menu and a selection list: a right click or the menu key in the file
// list opens the menu, and its one action copies the selected names into the selection list. The
// chosen days are kept nowhere else; they are read back from the list's text, whose first line is
// a status.
DaySelection::DaySelection(QWidget* surface, QWidget* menuParent) : QObject(surface)
{
    fleFile_ = new FileListBox(QStringLiteral("*.sco"), surface);
    fleFile_->setObjectName(QStringLiteral("fleFile"));
    fleFile_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fleFile_->setToolTip(QStringLiteral("選取完後按右鍵加入統計清單"));
    fleFile_->setAccessibleName(QStringLiteral("日期清單"));

    lstS_ = new QListWidget(surface);
    lstS_->setObjectName(QStringLiteral("lstS"));
    lstS_->setAccessibleName(QStringLiteral("統計清單"));
    lstS_->addItem(SelectionDesignStatus);

    mnuSel_ = new QMenu(QStringLiteral("Sel"), menuParent);
    mnuSel_->setObjectName(QStringLiteral("mnuSel"));
    mnuAdd_ = mnuSel_->addAction(QStringLiteral("(&A)加入統計清單"));
    mnuAdd_->setObjectName(QStringLiteral("mnuAdd"));

    connect(fleFile_, &FileListBox::mouseReleased, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            mnuSel_->popup(QCursor::pos());
    });
    // Without a mouse: the menu key opens the same menu at the current entry.
    connect(fleFile_, &FileListBox::menuKeyPressed, this, [this] {
        const QListWidgetItem* current = fleFile_->currentItem();
        // The row's rectangle is in viewport coordinates, hence the mapping through the viewport
        // below; without a current entry the menu opens at its top left corner.
        const QPoint at = current ? fleFile_->visualItemRect(current).bottomLeft() : QPoint(0, 0);
        mnuSel_->popup(fleFile_->viewport()->mapToGlobal(at));
    });
    connect(mnuAdd_, &QAction::triggered, this, &DaySelection::addChosen);
}

QStringList DaySelection::lines() const
{
    QStringList out;
    for (int i = 0; i < lstS_->count(); ++i)
        out << lstS_->item(i)->text();
    return out;
}

QStringList DaySelection::days() const
{
    return listedDays(lines());
}

void DaySelection::addChosen()
{
    // With nothing selected this still writes the header, counting 0, and days() is then empty.
    setLines(selectionLines(fleFile_->selectedNames()));
}

void DaySelection::showNothingChosen()
{
    setLines({SelectionNothingChosen});
}

void DaySelection::setLines(const QStringList& lines)
{
    lstS_->clear();
    lstS_->addItems(lines);
}

} // namespace morrowby
