// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The deadline of an office call without an office: a call that blocks
// until the office is ended stands for an office that stopped answering.
// The wait ends at the deadline, the office is ended once, the call's
// failure comes back to the caller; a call within the deadline ends nothing.
#include "reports/office_calls.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

using namespace morrowby;

TEST(OfficeCalls, ACallThatNeverAnswersIsEndedAtTheDeadline)
{
    std::mutex m;
    std::condition_variable cv;
    int ended = 0;
    OfficeCalls calls(300, [&] {
        std::lock_guard lock(m);
        ++ended;
        cv.notify_all();
    });

    // A call that answers in time.
    calls.run([] {});
    EXPECT_FALSE(calls.timedOut());

    QElapsedTimer waited;
    waited.start();
    EXPECT_THROW(calls.run([&] {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return ended > 0; }); // blocked until the office is gone
        throw std::runtime_error("the office went away");
    }),
                 std::runtime_error);
    EXPECT_GE(waited.elapsed(), 300);
    EXPECT_LT(waited.elapsed(), 3000) << "the wait ends soon after the deadline";
    EXPECT_TRUE(calls.timedOut());
    EXPECT_EQ(ended, 1) << "the office is ended once";
}
