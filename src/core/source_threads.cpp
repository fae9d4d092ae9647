// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/source_threads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace morrowby {

namespace {

using Clock = std::chrono::steady_clock;

// Ticks of the steady clock, so that setting the system time cannot make a job look silent.
long long nowTicks()
{
    return Clock::now().time_since_epoch().count();
}

// A beat is taken for every file: atomics, no lock.
struct Watch {
    explicit Watch(int count)
        : lastBeat(new std::atomic<long long>[std::size_t(count)]), givenUp(new std::atomic<bool>[std::size_t(count)]),
          ended(new std::atomic<bool>[std::size_t(count)])
    {
        for (int i = 0; i < count; ++i) {
            // Counting starts here, so a job that never beats is also given up after the deadline.
            lastBeat[i] = nowTicks();
            givenUp[i] = false;
            ended[i] = false;
        }
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<std::atomic<long long>[]> lastBeat;
    std::unique_ptr<std::atomic<bool>[]> givenUp;
    std::unique_ptr<std::atomic<bool>[]> ended;
};

} // namespace

// Runs each job on its own thread and returns, per job, whether it ended without being given up.
// The deadline bounds the silence between beats, not the running time: with 2000 ms, a job that
// beats every 500 ms may run for a minute. Giving up does not stop a thread; it makes the job's
// next beat return false, and the job itself has to heed that.
std::vector<bool> runSourceJobs(int count, const std::function<void(int, const Beat&)>& job,
                                const std::shared_ptr<ReadProgress>& progress, std::chrono::milliseconds deadline)
{
    auto watch = std::make_shared<Watch>(count);
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // The thread owns copies of everything it touches: the job, the watch, the progress.
        threads.emplace_back([watch, progress, job, i] {
            // The references point to the thread's own copies, so the beat holds as long as the
            // job runs, even after runSourceJobs has returned.
            const Beat beat = [&watch, &progress, i] {
                watch->lastBeat[i].store(nowTicks(), std::memory_order_relaxed);
                return !watch->givenUp[i].load(std::memory_order_relaxed) && !progress->cancel.load();
            };
            job(i, beat);
            // Set under the mutex, so that the end cannot slip in between the waiting loop's check
            // and its wait.
            std::lock_guard lock(watch->mutex);
            watch->ended[i] = true;
            watch->changed.notify_all();
        });
    }

    const long long limit = std::chrono::duration_cast<Clock::duration>(deadline).count();
    std::unique_lock lock(watch->mutex);
    while (true) {
        const long long now = nowTicks();
        bool waiting = false;
        for (int i = 0; i < count; ++i) {
            if (watch->ended[i] || watch->givenUp[i])
                continue;
            // A cancel gives up every unfinished job at once. A beat may be newer than `now`; the
            // signed difference is then negative and stays within the limit.
            if (progress->cancel.load() || now - watch->lastBeat[i].load() > limit)
                watch->givenUp[i] = true;
            else
                waiting = true;
        }
        if (!waiting)
            break;
        // Releases the mutex while waiting, which lets ending jobs report. The 20 ms bound is
        // needed because neither a cancel nor a silent job notifies.
        watch->changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    // A job given up may still end (stopped by its beat), but not whole.
    std::vector<bool> ended(static_cast<std::size_t>(count)), whole(static_cast<std::size_t>(count));
    // Taken while the mutex is held, so no job can end between this snapshot and the choice of
    // join or detach that rests on it.
    for (int i = 0; i < count; ++i) {
        ended[std::size_t(i)] = watch->ended[i];
        whole[std::size_t(i)] = ended[std::size_t(i)] && !watch->givenUp[i];
    }
    lock.unlock();

    // A thread that has reported its end is joined at once, as only its return is left. The others
    // may hang in a read, and joining them would hang the caller; they are detached because
    // destroying a joinable std::thread terminates the program.
    for (std::size_t i = 0; i < threads.size(); ++i) {
        if (ended[i])
            threads[i].join();
        else
            threads[i].detach();
    }
    return whole;
}

} // namespace morrowby
