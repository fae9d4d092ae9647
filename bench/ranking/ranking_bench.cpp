// Ranks ten years of day files (3650 files of 51 questions) the way "開始計算"
// of the multi-day ranking does, and sets the time beside the time of only
// reading the same files' bytes. Usage: bench_ranking [rounds]
#include "stats/ranking.h"
#include "core/atomic_file.h"
#include "core/date_text.h"
#include "core/day_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_timing.h"

using namespace morrowby;
using namespace morrowby::bench;

namespace {

constexpr int Days = 3650;
constexpr int Questions = 51;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const ProgramFolder folder{toPath(dir.path())};
    fs::create_directories(folder.report());

    std::mt19937 random(1999);
    std::uniform_int_distribution<int> count(0, 40);
    QStringList names;
    QDate date(2010, 1, 1);
    for (int d = 0; d < Days; ++d, date = date.addDays(1)) {
        DayRecords records;
        for (int q = 0; q < Questions; ++q)
            records.push_back({QString::number(q + 1), true,
                               QStringLiteral("第 %1 題：收不到信件時，印表機與帳號設定要怎麼檢查").arg(q + 1),
                               CountValue{double(count(random))}});
        const QString name = dateText(date) + QStringLiteral(".sco");
        if (auto failed = writeDayFile(folder.reportFile(name), records)) {
            std::fprintf(stderr, "%s\n", qPrintable(failed->message));
            return 1;
        }
        names << name;
    }
    names.sort(); // the order of the file list

    std::vector<double> readTimes, rankTimes;
    qint64 bytes = 0;
    QString top;
    for (int r = 0; r < rounds; ++r) {
        readTimes.push_back(millisecondsOf([&] {
            bytes = 0;
            for (const QString& name : names)
                if (auto content = readWholeFile(folder.reportFile(name)))
                    bytes += content->size();
        }));
        rankTimes.push_back(millisecondsOf([&] {
            const SummedRanking ranking = rankListedDays(folder, names, Questions);
            top = ranking.top[0].count;
            if (!ranking.problems.isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(ranking.problems.front()));
        }));
    }
    const double read = median(readTimes), rank = median(rankTimes);
    std::printf("%d day files of %d questions, %lld bytes, median of %d rounds (first place: %s)\n", Days, Questions,
                static_cast<long long>(bytes), rounds, qPrintable(top));
    std::printf("reading the bytes alone: %9.1f ms\n", read);
    std::printf("ranking the days:        %9.1f ms\n", rank);
    std::printf("ratio ranking / reading: %9.2f\n", rank / read);
    return 0;
}
