// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One thread per source of day files (this desk, each other desk), so that
// a slow drive does not hold up the others, and a watch on each: a source
// that goes `deadline` without finishing a step (a network drive that
// hangs) is given up, and so is every source when the operator cancels.
// A source given up is left to end on its own: its job must hold only data
// of its own (shared pointers), never the caller's.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace morrowby {

// What the window sees of a reading in progress, and how it cancels one.
struct ReadProgress {
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> cancel{false};
};

inline constexpr std::chrono::milliseconds SourceDeadline{10000};

// A job calls its beat after every step; false means stop now.
using Beat = std::function<bool()>;

// Runs job(i, beat) for every i below `count`, each on a thread of its own,
// and gives for each whether it ended (true) or was given up.
std::vector<bool> runSourceJobs(int count, const std::function<void(int, const Beat&)>& job,
                                const std::shared_ptr<ReadProgress>& progress, std::chrono::milliseconds deadline);

} // namespace morrowby
