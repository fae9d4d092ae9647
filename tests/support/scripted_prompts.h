// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Prompts for tests: answers are queued beforehand, and every question asked
// is recorded in order.
#include "core/prompts.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace morrowby {

class ScriptedPrompts final : public Prompts {
public:
    struct Asked {
        QString kind; // "message", "okCancel", "yesNo", "yesNoCancel", "input", "saveFile", "folder"
        QString text;
        QString proposed; // input and saveFile only
    };

    // Answers for okCancel and yesNo, taken in order; true when none is queued.
    std::deque<bool> choices;
    // Answers for Yes/No/Cancel, taken in order; without one, the next of
    // `choices` (true Yes, false No), and Yes when none is queued.
    std::deque<Answer> answers;
    // Answers for input boxes, taken in order; without one, the proposed text.
    std::deque<QString> inputs;
    // The next this many input boxes are cancelled (an empty answer for
    // input(), nothing for inputOrCancel()).
    int cancelInputs = 0;
    std::deque<QString> saveFiles;
    // Answers for folder choosers, taken in order; without one, a cancel.
    std::deque<QString> folders;
    // Runs while a message is up (a modal box blocks there in the program).
    std::function<void(const QString&)> onMessage;

    std::vector<Asked> asked;
    int beeps = 0;

    QStringList messages() const;
    // The texts of every box of one kind asked so far, in order.
    QStringList textsOf(const QString& kind) const;
    void message(const QString& text) override;
    bool okCancel(const QString& text) override;
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    QString input(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> inputOrCancel(const QString& prompt, const QString& title, const QString& proposed) override;
    // Answers `saveFiles` in order; without one, the proposed path.
    QString saveFileName(const QString& title, const QString& proposedPath, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& start) override;
    void beep() override { ++beeps; }
};

} // namespace morrowby
