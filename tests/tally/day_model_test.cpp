// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Random sequences of presses, loads, saves, crashes, days and other
// programs' writes against the tally day model (see day_model_driver.h).
// The seed is printed, and MORROWBY_MODEL_SEED repeats a run; a failure
// prints the shortest sequence found that still fails. The number of
// sequences is bounded by MORROWBY_MODEL_SECONDS (25 s unless set) and
// MORROWBY_MODEL_SEQUENCES.
#include "day_model_driver.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace morrowby::test;

namespace {

std::uint64_t setting(const char* name, std::uint64_t otherwise)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const std::uint64_t n = value.toULongLong(&ok);
    return ok ? n : otherwise;
}

} // namespace

TEST(DayModel, RandomSequencesKeepEveryCountInItsOwnDay)
{
    const std::uint64_t seed = setting("MORROWBY_MODEL_SEED", std::random_device{}());
    const std::uint64_t sequences = setting("MORROWBY_MODEL_SEQUENCES", 1000000);
    const qint64 budgetMs = qint64(setting("MORROWBY_MODEL_SECONDS", 25)) * 1000;
    std::printf("model test: seed %llu (MORROWBY_MODEL_SEED=%llu repeats it)\n", (unsigned long long)seed,
                (unsigned long long)seed);
    QElapsedTimer clock;
    clock.start();
    std::uint64_t run = 0;
    for (; run < sequences && clock.elapsed() < budgetMs; ++run) {
        const std::vector<Op> ops = randomOps(seed + run, 40);
        if (const auto failure = runOps(ops)) {
            const std::vector<Op> shortest = shrink(ops);
            FAIL() << "seed " << seed << ", sequence " << run << " (its own seed " << seed + run << "): " << *failure
                   << "\nshortest failing sequence (" << shortest.size() << " steps): " << runOps(shortest).value_or("")
                   << "\n"
                   << describe(shortest);
        }
    }
    std::printf("model test: %llu sequences of 40 steps in %.1f s\n", (unsigned long long)run,
                clock.elapsed() / 1000.0);
}
