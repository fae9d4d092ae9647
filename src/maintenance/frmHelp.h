// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The help window: the text of 請先讀我.txt, read afresh at each opening. It
// is not modal, so it may stay open beside the main window.
#include "core/program_folder.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace morrowby {

class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(const ProgramFolder& folder, QWidget* parent = nullptr);

    QPlainTextEdit* Text1() const { return text1_; }
    QPushButton* OKButton() const { return okButton_; }

private:
    QPlainTextEdit* text1_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

// Shows the help window beside `owner`, not modally; one already open is
// brought to the front.
frmHelp* showHelp(const ProgramFolder& folder, QWidget* owner);

} // namespace morrowby
