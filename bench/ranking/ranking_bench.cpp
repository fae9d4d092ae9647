// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Ranks one, ten and twenty years of day files (365, 3650 and 7300 files of
// 51 questions) the way "開始計算" of the multi-day ranking does, and sets
// each time beside the floor measured in the same run on the same files:
// reading their bytes alone (open, read to the end into one buffer, close;
// no parsing). The cost per file must stay flat as the files grow.
// Usage: bench_ranking [rounds] [--full]   (--full also times the full parser)
#include "stats/ranking.h"
#include "core/date_text.h"
#include "core/day_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

#include "bench_timing.h"

using namespace morrowby;
using namespace morrowby::bench;

namespace {

constexpr int Questions = 51;

// The floor: every byte of every file read, with the fewest calls a reader
// can make.
long long readBytes(const std::vector<std::string>& paths, std::vector<char>& buffer)
{
    long long total = 0;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
            total += n;
        ::close(fd);
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const bool full = argc > 2 && std::strcmp(argv[2], "--full") == 0;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const ProgramFolder folder{toPath(dir.path())};
    fs::create_directories(folder.report());

    constexpr int MostDays = 7300;
    std::mt19937 random(1999);
    std::uniform_int_distribution<int> count(0, 40);
    QStringList allNames;
    QDate date(2000, 1, 1);
    for (int d = 0; d < MostDays; ++d, date = date.addDays(1)) {
        DayRecords records;
        for (int q = 0; q < Questions; ++q)
            records.push_back({QString::number(q + 1), true,
                               QStringLiteral("第 %1 題：收不到信件時，印表機與帳號設定要怎麼檢查").arg(q + 1),
                               CountValue{double(count(random))}});
        // Month first, as the program names them: twenty years give 7300
        // distinct names.
        const QString name = dateText(date) + QStringLiteral(".sco");
        if (auto failed = writeDayFile(folder.reportFile(name), records)) {
            std::fprintf(stderr, "%s\n", qPrintable(failed->message));
            return 1;
        }
        allNames << name;
    }

    std::printf("day files of %d questions, median of %d rounds, files in %s\n", Questions, rounds,
                qPrintable(dir.path()));
    std::printf("%6s %12s %12s %8s %14s%s\n", "files", "bytes ms", "ranking ms", "ratio", "ranking us/file",
                full ? "   full parser ms  ratio" : "");
    std::vector<char> buffer(1 << 16);
    struct Row {
        int files;
        double ratio;
    };
    std::vector<Row> rows;
    for (int days : {365, 3650, 7300}) {
        QStringList names = allNames.mid(0, days);
        names.sort(); // the order of the file list
        std::vector<std::string> paths;
        for (const QString& name : names)
            paths.push_back(folder.reportFile(name).string());
        std::vector<double> readTimes, rankTimes, fullTimes;
        long long bytes = 0;
        QString top;
        // Interleaved rounds: both see the same state of the page cache.
        for (int r = 0; r < rounds; ++r) {
            readTimes.push_back(millisecondsOf([&] { bytes = readBytes(paths, buffer); }));
            rankTimes.push_back(millisecondsOf([&] {
                const SummedRanking ranking = rankListedDays(folder, names, Questions);
                top = ranking.top[0].count;
                if (!ranking.problems.isEmpty())
                    std::fprintf(stderr, "%s\n", qPrintable(ranking.problems.front()));
            }));
            if (full)
                fullTimes.push_back(millisecondsOf([&] {
                    long long sum = 0;
                    for (const QString& name : names)
                        sum += readDayRecords(folder.reportFile(name), Questions).records.size();
                    if (sum != 51LL * days)
                        std::fprintf(stderr, "full parser read %lld records\n", sum);
                }));
        }
        const double read = median(readTimes), rank = median(rankTimes);
        std::printf("%6d %12.1f %12.1f %8.2f %14.2f", days, read, rank, rank / read, 1000 * rank / days);
        if (full)
            std::printf("   %14.1f %6.2f", median(fullTimes), median(fullTimes) / read);
        std::printf("   (%lld bytes, first place %s)\n", bytes, qPrintable(top));
        rows.push_back({days, rank / read});
    }
    for (const Row& row : rows)
        std::printf("RESULT ranking %d ratio %.2f\n", row.files, row.ratio);
    return 0;
}
