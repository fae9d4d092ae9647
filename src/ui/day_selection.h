// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The day picking that the ranking and report windows share: the file list
// of the report folder, its right-click menu and the selection list.
#include "ui/file_list_box.h"

#include <QObject>

class QAction;
class QMenu;

namespace morrowby {

class DaySelection : public QObject {
    Q_OBJECT
public:
    // Creates fleFile, lstS and the popup mnuSel with mnuAdd on `surface`;
    // the window places them.
    DaySelection(QWidget* surface, QWidget* menuParent);

    FileListBox* fleFile() const { return fleFile_; }
    QListWidget* lstS() const { return lstS_; }
    QMenu* mnuSel() const { return mnuSel_; }
    QAction* mnuAdd() const { return mnuAdd_; }

    QStringList lines() const;
    // The day file names listed (lines 1 and later).
    QStringList days() const;
    // Replaces the list by the names now selected in the file list.
    void addChosen();
    // A computation without days: the list says so.
    void showNothingChosen();

private:
    void setLines(const QStringList& lines);

    FileListBox* fleFile_ = nullptr;
    QListWidget* lstS_ = nullptr;
    QMenu* mnuSel_ = nullptr;
    QAction* mnuAdd_ = nullptr;
};

} // namespace morrowby
