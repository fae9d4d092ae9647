// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Undo and redo of the counts of the day: each action of the operator (a
// press, the toolbox reset) is one step; an undo takes back the last step,
// a redo does it again, and a new action drops what could be redone.
#include "core/press_journal.h"

#include <functional>
#include <optional>
#include <vector>

namespace morrowby {

struct CountStep {
    int id = 0;
    JournalKind kind = JournalKind::Plus;
    std::vector<CountChange> changes; // before and after of each count
};

class CountHistory {
public:
    void clear();
    int nextId() const { return nextId_; }

    // A new action: it can be undone; nothing can be redone any more.
    void did(CountStep step);
    // The step to take back (its changes applied in reverse set `before`),
    // moved to the redo list; nothing when there is none.
    std::optional<CountStep> undo();
    // The step to do again (set `after`), moved back to the undo list.
    std::optional<CountStep> redo();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // The lists as they were after the journal's steps, for changes replayed
    // after a restart; a checkpoint starts them afresh. `position` maps a
    // line to its table position.
    void rebuild(const std::vector<JournalStep>& steps, const std::function<int(const JournalEntry&)>& position);

private:
    std::vector<CountStep> undo_, redo_;
    int nextId_ = 1;
};

} // namespace morrowby
