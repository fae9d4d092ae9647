// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The team view over ten desks of ten years each (36500 day files of 35
// questions, about 1.5 KB a file), read as 累積排行 over the desks reads
// them, set beside a floor measured in the same run on the same files:
// reading their bytes alone (open, read to the end, close) with the same
// parallelism, one thread per desk.
//   cold: an empty cache; every file is read, summed and kept in the cache,
//         whose file is then written to Temp in the background (as the
//         window does; the time it goes on for is shown beside);
//   warm: the same ranking again, the cache in memory (each file's stamp
//         looked at, none read); also from the cache file after a restart;
//   slow: a drive that takes a fixed time for every open, the desks read
//         in parallel against one desk after another.
// Usage: bench_team [rounds]
#include "core/date_text.h"
#include "core/day_file.h"
#include "core/team_days.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <thread>
#include <unistd.h>

#include "bench_timing.h"

using namespace morrowby;
using namespace morrowby::bench;

namespace {

constexpr int Desks = 10, Days = 3650, Questions = 35;

// The floor: every byte of every file, one thread per desk.
long long readBytes(const std::vector<std::vector<std::string>>& paths)
{
    std::vector<long long> totals(paths.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t d = 0; d < paths.size(); ++d)
        threads.emplace_back([&, d] {
            std::vector<char> buffer(1 << 16);
            for (const std::string& path : paths[d]) {
                const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    continue;
                ssize_t n;
                while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
                    totals[d] += n;
                ::close(fd);
            }
        });
    long long total = 0;
    for (std::size_t d = 0; d < threads.size(); ++d) {
        threads[d].join();
        total += totals[d];
    }
    return total;
}

// A drive on which every open of a day file takes `delay` (a network drive).
class SlowDrive : public DayFileAccess {
public:
    std::chrono::microseconds delay{0};
    Failure read(DayRecordsReader& reader, const NativePath& path, int count) override
    {
        std::this_thread::sleep_for(delay);
        return DayFileAccess::read(reader, path, count);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const fs::path root = toPath(dir.path());
    const ProgramFolder here{root / "here"};
    fs::create_directories(here.temp());

    std::mt19937 random(1999);
    std::uniform_int_distribution<int> count(0, 200), empty(0, 99);
    std::vector<DaySource> sources;
    std::vector<QSet<QString>> daysOf;
    std::vector<std::vector<std::string>> paths(Desks);
    QStringList names;
    QDate first(2000, 1, 1);
    for (int d = 0; d < Days; ++d)
        names << dateText(first.addDays(d)) + QStringLiteral(".sco");
    names.sort();
    long long bytes = 0;
    for (int k = 0; k < Desks; ++k) {
        const fs::path desk = root / QStringLiteral("desk %1").arg(k).toStdString();
        fs::create_directories(desk / "Report");
        sources.push_back({QStringLiteral("台%1").arg(k), desk, false});
        daysOf.emplace_back(names.begin(), names.end());
        for (const QString& name : names) {
            DayRecords records;
            for (int q = 0; q < Questions; ++q)
                records.push_back({QString::number(q + 1), true,
                                   QStringLiteral("收不到信件時應該先檢查哪裡，第 %1 題").arg(q + 1),
                                   empty(random) < 8 ? CountValue{} : CountValue{double(count(random))}});
            const QByteArray content = *encodeDayFile(records);
            const std::string path = (desk / "Report" / name.toStdString()).string();
            QFile f(QString::fromStdString(path));
            if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
                return 1;
            bytes += content.size();
            paths[std::size_t(k)].push_back(path);
        }
    }
    std::printf("%d desks x %d day files of %d questions (%.0f bytes on average), median of %d rounds\n", Desks, Days,
                Questions, double(bytes) / (Desks * Days), rounds);

    auto disk = std::make_shared<DayFileAccess>();
    const fs::path cacheFile = here.temp() / toPath(DaySumsCacheName);
    long long top = 0;
    const auto rank = [&](DaySumsCache* cache, const std::shared_ptr<DayFileAccess>& access) {
        const TeamCounts counts
            = readTeamCounts(sources, daysOf, names, Questions, access, cache, std::make_shared<ReadProgress>());
        if (!counts.problems.isEmpty() || counts.days.size() != Days)
            std::fprintf(stderr, "read %lld days: %s\n", (long long)counts.days.size(),
                         qPrintable(counts.problems.value(0)));
        top = counts.perDay.back()[0];
    };
    std::vector<double> floorTimes, coldTimes, warmTimes, restartTimes, saveTimes, loadTimes;
    for (int r = 0; r < rounds; ++r) {
        floorTimes.push_back(millisecondsOf([&] { readBytes(paths); }));
        DaySumsCache cache;
        // As the window does: the counts shown at once, the cache written beside.
        coldTimes.push_back(millisecondsOf([&] {
            rank(&cache, disk);
            cache.saveInBackground(cacheFile);
        }));
        saveTimes.push_back(millisecondsOf([&] { cache.finishSaving(); }));
        warmTimes.push_back(millisecondsOf([&] { rank(&cache, disk); }));
        restartTimes.push_back(millisecondsOf([&] {
            DaySumsCache again;
            loadTimes.push_back(millisecondsOf([&] { again.load(cacheFile); }));
            rank(&again, disk);
        }));
    }
    if (argc > 2 && std::strcmp(argv[2], "--warm") == 0) {
        // For a profiler: the warm ranking alone, many times.
        DaySumsCache cache;
        cache.load(cacheFile);
        for (int r = 0; r < 40; ++r)
            rank(&cache, disk);
        return 0;
    }
    const double floor = median(floorTimes), cold = median(coldTimes), warm = median(warmTimes),
                 restart = median(restartTimes);
    std::printf("reading the bytes %.1f ms; cold %.1f ms (then the cache written in the background for another %.1f "
                "ms); warm %.1f ms; warm after "
                "a restart %.1f ms (of it taking the cache %.1f ms; cache file %lld bytes, first question on the last "
                "day %lld)\n",
                floor, cold, median(saveTimes), warm, restart, median(loadTimes), (long long)fs::file_size(cacheFile),
                top);

    // The slow drive: 2 ms an open, 100 days of each desk.
    auto slow = std::make_shared<SlowDrive>();
    slow->delay = std::chrono::microseconds(2000);
    const QStringList fewer = names.mid(0, 100);
    const double parallel = millisecondsOf(
        [&] { readTeamCounts(sources, daysOf, fewer, Questions, slow, nullptr, std::make_shared<ReadProgress>()); });
    const double serial = millisecondsOf([&] {
        for (std::size_t k = 0; k < sources.size(); ++k)
            readTeamCounts({sources[k]}, {daysOf[k]}, fewer, Questions, slow, nullptr,
                           std::make_shared<ReadProgress>());
    });
    std::printf("slow drive (2 ms an open, %d desks x 100 days): one desk after another %.1f ms, in parallel %.1f ms\n",
                Desks, serial, parallel);
    std::printf("RESULT team cold ratio %.2f\n", cold / floor);
    std::printf("RESULT team warm ratio %.2f\n", warm / floor);
    std::printf("RESULT team warm after restart ratio %.2f\n", restart / floor);
    std::printf("RESULT team slow drive speedup %.2f\n", serial / parallel);
    return 0;
}
