// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/office_calls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace morrowby {

// Runs calls on one worker thread that lives as long as the object. run() leaves the call in
// task_, sets pending_ and waits on wake_; loop() takes it, runs it with mutex_ released and
// answers through error_ and finished_. The thread starts in the constructor and uses the other
// members at once, so thread_ has to stay the last one declared.
OfficeCalls::OfficeCalls(int deadlineMs, std::function<void()> endOffice)
    : deadlineMs_(deadlineMs), endOffice_(std::move(endOffice)), thread_([this] { loop(); })
{
}

OfficeCalls::~OfficeCalls()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void OfficeCalls::loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Stopping wins over a waiting task, which is then dropped without being run.
        if (stopping_)
            return;
        auto task = std::move(task_);
        pending_ = false;
        lock.unlock();
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        error_ = error;
        finished_ = true;
        wake_.notify_all();
    }
}

void OfficeCalls::run(const std::function<void()>& call)
{
    // loop() is busy with the outer call here, so waiting for it to take another would never end.
    if (std::this_thread::get_id() == thread_.get_id()) {
        call();
        return;
    }
    auto* app = QCoreApplication::instance();
    const bool paint = app && QThread::currentThread() == app->thread();
    QElapsedTimer waited;
    waited.start();
    std::unique_lock lock(mutex_);
    task_ = call;
    pending_ = true;
    finished_ = false;
    wake_.notify_all();
    bool ended = false;
    while (!finished_) {
        if (paint) {
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        }
        wake_.wait_for(lock, std::chrono::milliseconds(paint ? 15 : 100), [this] { return finished_; });
        // Passing the deadline does not end the wait: endOffice_ has to make the blocked call
        // return. It runs with the mutex released so that loop() can store the outcome, and
        // `ended` keeps it to once per call.
        if (!finished_ && !ended && deadlineMs_ > 0 && waited.elapsed() > deadlineMs_) {
            ended = true;
            timedOut_ = true;
            lock.unlock();
            if (endOffice_)
                endOffice_();
            lock.lock();
        }
    }
    finished_ = false;
    auto error = std::exchange(error_, nullptr);
    lock.unlock();
    if (error)
        std::rethrow_exception(error);
}

void OfficeCalls::pause(int ms)
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(ms);
        return;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // With ms 25 and 18 elapsed this sleeps 7. The floor of 1 covers events that ran past the
        // end and left a negative rest.
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(1, ms - waited.elapsed())));
    }
}

bool OfficeCalls::timedOut() const
{
    std::lock_guard lock(mutex_);
    return timedOut_;
}

int officeDeadlineMs(int fallbackMs)
{
    bool ok = false;
    const int fromEnv = qEnvironmentVariableIntValue("MORROWBY_OFFICE_DEADLINE_MS", &ok);
    return ok && fromEnv > 0 ? fromEnv : fallbackMs;
}

} // namespace morrowby
