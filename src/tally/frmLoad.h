// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The day chooser: the day files of the report folder, with the name, size
// and modification date of the one the operator selects. A double-click (or
// Enter on a selected entry) chooses.
#include "core/program_folder.h"

#include <QDialog>
#include <array>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace morrowby {

class frmLoad : public QDialog {
    Q_OBJECT
public:
    frmLoad(const ProgramFolder& folder, QWidget* parent = nullptr);

    // Shows the chooser modally; the chosen file name, or empty when it was
    // closed without a choice.
    QString choose();

    QListWidget* fle() const { return fle_; }
    QLabel* labSize(int i) const { return labSize_.at(i); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidgetItem* selectedEntry() const;
    void showDetails();
    void pick(const QListWidgetItem* item);

    ProgramFolder folder_;
    QListWidget* fle_ = nullptr;
    std::array<QLabel*, 3> labSize_{};
    QString chosen_;
};

} // namespace morrowby
