// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/scripted_prompts.h"

namespace morrowby {

namespace {

// The next queued answer, or `fallback` when none is queued.
template <typename T>
T takeNext(std::deque<T>& queue, T fallback)
{
    // An empty queue is no error: the prompt then behaves as if the proposed answer had been
    // accepted.
    if (queue.empty())
        return fallback;
    T next = std::move(queue.front());
    queue.pop_front();
    return next;
}

} // namespace

// Only plain messages; questions are recorded under kinds of their own and do not count here.
QStringList ScriptedPrompts::messages() const
{
    return textsOf(QStringLiteral("message"));
}

QStringList ScriptedPrompts::textsOf(const QString& kind) const
{
    QStringList out;
    for (const auto& a : asked)
        if (a.kind == kind)
            out << a.text;
    return out;
}

void ScriptedPrompts::message(const QString& text)
{
    // Recorded before the callback runs, so onMessage already finds this text in messages().
    asked.push_back({QStringLiteral("message"), text, {}});
    if (onMessage)
        onMessage(text);
}

bool ScriptedPrompts::okCancel(const QString& text)
{
    asked.push_back({QStringLiteral("okCancel"), text, {}});
    // Shares one queue with yesNo, so a test queues the answers to both in the order they are
    // asked.
    return takeNext(choices, true);
}

bool ScriptedPrompts::yesNo(const QString& text)
{
    asked.push_back({QStringLiteral("yesNo"), text, {}});
    return takeNext(choices, true);
}

Prompts::Answer ScriptedPrompts::yesNoCancel(const QString& text)
{
    asked.push_back({QStringLiteral("yesNoCancel"), text, {}});
    // Answers queued for three-way questions come first. Otherwise the shared yes/no queue
    // decides, and Cancel can come only from `answers`.
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return takeNext(choices, true) ? Answer::Yes : Answer::No;
}

QString ScriptedPrompts::input(const QString& prompt, const QString& title, const QString& proposed)
{
    // A cancelled input and an empty one look the same to this caller.
    return inputOrCancel(prompt, title, proposed).value_or(QString());
}

std::optional<QString> ScriptedPrompts::inputOrCancel(const QString& prompt, const QString& /*title*/,
                                                      const QString& proposed)
{
    asked.push_back({QStringLiteral("input"), prompt, proposed});
    // A cancelled input takes nothing from the queue: with cancelInputs at 1 and one text queued,
    // the first call is cancelled and the second gets the text.
    if (cancelInputs > 0) {
        --cancelInputs;
        return std::nullopt;
    }
    return takeNext(inputs, proposed);
}

QString ScriptedPrompts::saveFileName(const QString& title, const QString& proposedPath, const QString& /*filter*/)
{
    asked.push_back({QStringLiteral("saveFile"), title, proposedPath});
    return takeNext(saveFiles, proposedPath);
}

QString ScriptedPrompts::chooseFolder(const QString& title, const QString& start)
{
    asked.push_back({QStringLiteral("folder"), title, start});
    // With nothing queued the result is an empty string, not the start folder, unlike
    // saveFileName, which accepts its proposal.
    return takeNext(folders, QString());
}

} // namespace morrowby
