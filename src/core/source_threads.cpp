// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/source_threads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace morrowby {

namespace {

using Clock = std::chrono::steady_clock;

struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Clock::time_point> lastBeat;
    std::vector<char> ended;
    std::vector<char> givenUp;
};

} // namespace

std::vector<bool> runSourceJobs(int count, const std::function<void(int, const Beat&)>& job,
                                const std::shared_ptr<ReadProgress>& progress, std::chrono::milliseconds deadline)
{
    auto watch = std::make_shared<Watch>();
    watch->lastBeat.assign(std::size_t(count), Clock::now());
    watch->ended.assign(std::size_t(count), 0);
    watch->givenUp.assign(std::size_t(count), 0);

    std::vector<std::thread> threads;
    threads.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // The thread owns copies of everything it touches: the job, the watch, the progress.
        threads.emplace_back([watch, progress, job, i] {
            const Beat beat = [&watch, &progress, i] {
                std::lock_guard lock(watch->mutex);
                watch->lastBeat[std::size_t(i)] = Clock::now();
                return !watch->givenUp[std::size_t(i)] && !progress->cancel.load();
            };
            job(i, beat);
            std::lock_guard lock(watch->mutex);
            watch->ended[std::size_t(i)] = 1;
            watch->changed.notify_all();
        });
    }

    std::unique_lock lock(watch->mutex);
    while (true) {
        const Clock::time_point now = Clock::now();
        bool waiting = false;
        for (std::size_t i = 0; i < std::size_t(count); ++i) {
            if (watch->ended[i] || watch->givenUp[i])
                continue;
            if (progress->cancel.load() || now - watch->lastBeat[i] > deadline)
                watch->givenUp[i] = 1;
            else
                waiting = true;
        }
        if (!waiting)
            break;
        watch->changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    // A job given up may still end (stopped by its beat), but not whole.
    std::vector<bool> ended(static_cast<std::size_t>(count)), whole(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        ended[i] = watch->ended[i] != 0;
        whole[i] = ended[i] && !watch->givenUp[i];
    }
    lock.unlock();

    for (std::size_t i = 0; i < threads.size(); ++i) {
        if (ended[i])
            threads[i].join();
        else
            threads[i].detach();
    }
    return whole;
}

} // namespace morrowby
