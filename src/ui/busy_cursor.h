// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Long work (an export through an office) runs under the busy cursor; the
// arrow comes back while a box waits for the operator.
#include "core/prompts.h"

#include <Qt>

namespace morrowby {

class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor();
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

// Prompts that lift the busy cursor while they are up.
class CursorFreePrompts final : public Prompts {
public:
    explicit CursorFreePrompts(Prompts& inner) : inner_(inner) {}
    void message(const QString& text) override;
    bool okCancel(const QString& text) override;
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    QString input(const QString& prompt, const QString& title, const QString& proposed) override;
    QString saveFileName(const QString& title, const QString& proposedPath, const QString& filter) override;
    void beep() override { inner_.beep(); }

private:
    Prompts& inner_;
};

} // namespace morrowby
