// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Calls into a running office, each with a deadline. An office that stops
// answering (stopped, stuck on a dialog of its own, hung) would block a
// synchronous call for ever, on the window thread. So each call runs on a
// thread of its own while the caller waits: on the program's main thread
// the windows keep being painted (input is held back, so nothing starts
// while an export runs), and when the deadline passes the office is ended,
// which makes the blocked call fail.
#include <QString>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace morrowby {

class OfficeCalls {
public:
    // `endOffice` runs on the waiting thread once a call has outlived
    // `deadlineMs` (0: no deadline).
    OfficeCalls(int deadlineMs, std::function<void()> endOffice);
    ~OfficeCalls();
    OfficeCalls(const OfficeCalls&) = delete;
    OfficeCalls& operator=(const OfficeCalls&) = delete;

    // Runs `call` on the call thread and gives back what it threw. Calls
    // made from within a call run at once.
    void run(const std::function<void()>& call);

    // Waits, keeping the windows painted when called on the main thread.
    static void pause(int ms);

    // True once a call outlived its deadline and the office was ended.
    bool timedOut() const;
    int deadlineMs() const { return deadlineMs_; }

private:
    void loop();

    const int deadlineMs_;
    std::function<void()> endOffice_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> task_;
    std::exception_ptr error_;
    bool pending_ = false;
    bool finished_ = false;
    bool stopping_ = false;
    bool timedOut_ = false;
    std::thread thread_;
};

// The deadline of each office call: MORROWBY_OFFICE_DEADLINE_MS when set to
// a positive number, else `fallbackMs`.
int officeDeadlineMs(int fallbackMs);

} // namespace morrowby
