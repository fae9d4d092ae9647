// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Message boxes, the input box and the beep, behind one small interface so
// that tests can answer them and see what was asked. Every box carries the
// program's title "Morrowby".
#include <QString>
#include <optional>

namespace morrowby {

class Prompts {
public:
    virtual ~Prompts() = default;
    // A message with an OK button.
    virtual void message(const QString& text) = 0;
    // OK/Cancel: true for OK.
    virtual bool okCancel(const QString& text) = 0;
    // Yes/No: true for Yes.
    virtual bool yesNo(const QString& text) = 0;
    // Yes/No/Cancel; closing the box is Cancel. Prompts that cannot offer a
    // third button ask Yes/No.
    enum class Answer { Yes, No, Cancel };
    virtual Answer yesNoCancel(const QString& text) { return yesNo(text) ? Answer::Yes : Answer::No; }
    // An input box; a cancel gives the empty text, as an input box does.
    virtual QString input(const QString& prompt, const QString& title, const QString& proposed) = 0;
    // The same with a cancel told apart from an empty answer: nothing for
    // Cancel. Prompts that cannot tell them apart give the answer of input().
    virtual std::optional<QString> inputOrCancel(const QString& prompt, const QString& title, const QString& proposed)
    {
        return input(prompt, title, proposed);
    }
    // A save dialog that proposes `proposedPath` (its folder and name) and
    // shows files of `filter` ("CSV (*.csv)"); a cancel gives the empty text,
    // as do prompts that cannot ask.
    virtual QString saveFileName(const QString& title, const QString& proposedPath, const QString& filter)
    {
        (void)title, (void)proposedPath, (void)filter;
        return {};
    }
    // A folder chooser that starts at `start`; a cancel gives the empty text,
    // as do prompts that cannot ask.
    virtual QString chooseFolder(const QString& title, const QString& start)
    {
        (void)title, (void)start;
        return {};
    }
    virtual void beep() = 0;
};

inline const QString ProgramTitle = QStringLiteral("Morrowby");

} // namespace morrowby
