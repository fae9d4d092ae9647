// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/count_history.h"

#include <algorithm>

namespace morrowby {

void CountHistory::clear()
{
    undo_.clear();
    redo_.clear();
    nextId_ = 1;
}

void CountHistory::did(CountStep step)
{
    nextId_ = std::max(nextId_, step.id + 1);
    undo_.push_back(std::move(step));
    redo_.clear();
}

namespace {

// The last step of `from`, moved onto `to`; nothing when `from` is empty.
std::optional<CountStep> moveLast(std::vector<CountStep>& from, std::vector<CountStep>& to)
{
    if (from.empty())
        return std::nullopt;
    CountStep step = std::move(from.back());
    from.pop_back();
    to.push_back(step);
    return step;
}

} // namespace

std::optional<CountStep> CountHistory::undo()
{
    return moveLast(undo_, redo_);
}

std::optional<CountStep> CountHistory::redo()
{
    return moveLast(redo_, undo_);
}

void CountHistory::rebuild(const std::vector<JournalStep>& steps,
                           const std::function<int(const JournalEntry&)>& position)
{
    clear();
    for (const JournalStep& s : steps) {
        CountStep step{s.step, s.kind, {}};
        for (const JournalEntry& line : s.lines) {
            // An undo line goes from the step's after back to its before.
            if (s.kind == JournalKind::Undo)
                step.changes.push_back({position(line), line.after, line.before});
            else
                step.changes.push_back({position(line), line.before, line.after});
        }
        nextId_ = std::max(nextId_, s.step + 1);
        switch (s.kind) {
        case JournalKind::Checkpoint:
            // The steps before it did not all reach the journal: the history
            // starts again from the counts it holds.
            undo_.clear();
            redo_.clear();
            break;
        case JournalKind::Undo:
            if (!undo_.empty() && undo_.back().id == s.step)
                undo_.pop_back();
            redo_.push_back(std::move(step));
            break;
        case JournalKind::Redo:
            if (!redo_.empty() && redo_.back().id == s.step)
                redo_.pop_back();
            undo_.push_back(std::move(step));
            break;
        default:
            undo_.push_back(std::move(step));
            redo_.clear();
        }
    }
}

} // namespace morrowby
