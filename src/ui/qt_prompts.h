// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The prompts interface over real Qt message boxes, input box and beep.
#include "core/prompts.h"

class QWidget;

namespace morrowby {

// The prompts as real Qt dialogs, parented to the active window.
class QtPrompts final : public Prompts {
public:
    void message(const QString& text) override;
    bool okCancel(const QString& text) override;
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    QString input(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> inputOrCancel(const QString& prompt, const QString& title, const QString& proposed) override;
    QString saveFileName(const QString& title, const QString& proposedPath, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& start) override;
    void beep() override;
};

} // namespace morrowby
