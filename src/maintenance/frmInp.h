// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The box in which a new question is typed. Enter adds what was typed;
// "取消新增問題" or the close box adds nothing.
#include "core/prompts.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QToolButton;

namespace morrowby {

class frmInp : public QDialog {
    Q_OBJECT
public:
    explicit frmInp(Prompts& prompts, QWidget* parent = nullptr);

    // Shows the box modally: the text as typed, or nothing when cancelled.
    std::optional<QString> ask();

    QLineEdit* txtInp() const { return txtInp_; }
    QToolButton* Command1() const { return command1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter();

    Prompts& prompts_;
    QLineEdit* txtInp_ = nullptr;
    QToolButton* command1_ = nullptr;
    std::optional<QString> entered_;
};

} // namespace morrowby
