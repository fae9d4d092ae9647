// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "其他台設定": the desks of desks.txt, listed, added with a folder chooser,
// renamed and removed; "確定" writes the file whole, "取消" leaves it as it was.
#include "ui/app_context.h"
#include "core/desk_list.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace morrowby {

class frmDesks : public QDialog {
    Q_OBJECT
public:
    // `before`: desks.txt as read for `desks`; the window replaces it only
    // while it is still so.
    frmDesks(AppContext& context, std::vector<Desk> desks, DeskFile before, QWidget* parent = nullptr);

    QListWidget* lstDesks() const { return lstDesks_; }
    QPushButton* cmdAddDesk() const { return cmdAdd_; }
    QPushButton* cmdRenameDesk() const { return cmdRename_; }
    QPushButton* cmdRemoveDesk() const { return cmdRemove_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    const std::vector<Desk>& desks() const { return desks_; }

    void addDesk();
    void renameDesk();
    void removeDesk();
    // Writes desks.txt; the window stays open when that fails.
    void accept() override;

private:
    void showDesks(int current);
    std::vector<Desk> othersThan(int index) const;

    AppContext& ctx_;
    std::vector<Desk> desks_;
    DeskFile before_;
    QListWidget* lstDesks_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdRename_ = nullptr;
    QPushButton* cmdRemove_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace morrowby
