// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads and writes one day file of 51 questions the way a load and a save do,
// and sets each time beside the time of reading or writing the same bytes
// raw (open, read or write, close). The save also stands beside a raw write
// that is made safe the same way (flushed to disk, renamed over the old
// file), the floor of any write that never leaves a cut-off file.
// Usage: bench_day_file [rounds]
#include "core/atomic_file.h"
#include "core/day_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "bench_timing.h"

using namespace morrowby;
using namespace morrowby::bench;

namespace {

constexpr int Questions = 51;
// Microseconds per call: the median over rounds of `calls` calls each.
template <class F>
double perCall(int rounds, int calls, F&& f)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            f();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls);
    }
    return median(times);
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

QByteArray rawRead(const char* path)
{
    QByteArray bytes(8192, Qt::Uninitialized);
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        fail("cannot open the day file");
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    if (n <= 0)
        fail("cannot read the day file");
    bytes.truncate(qsizetype(n));
    return bytes;
}

void rawWrite(const char* path, const QByteArray& bytes, bool safe)
{
    const std::string partial = std::string(path) + ".new";
    const int fd = ::open(safe ? partial.c_str() : path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        fail("cannot write raw");
    if (safe && ::fdatasync(fd) != 0)
        fail("cannot flush");
    ::close(fd);
    if (safe && ::rename(partial.c_str(), path) != 0)
        fail("cannot rename");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder");

    DayRecords records;
    for (int q = 0; q < Questions; ++q)
        records.push_back({QString::number(q + 1), true,
                           QStringLiteral("第 %1 題：收不到信件時，印表機與帳號設定要怎麼檢查").arg(q + 1),
                           CountValue{double((q * 7) % 41)}});
    const fs::path day = toPath(dir.filePath(QStringLiteral("10-15-1999.sco")));
    const fs::path raw = toPath(dir.filePath(QStringLiteral("raw.sco")));
    if (writeDayFile(day, records))
        fail("cannot write the day file");
    const QByteArray bytes = *readWholeFile(day);

    std::size_t seen = 0;
    const double readRaw = perCall(rounds, 2000, [&] { seen += rawRead(day.c_str()).size(); });
    const double readDay = perCall(rounds, 2000, [&] {
        auto r = readDayFile(day);
        if (!r || r->size() != Questions)
            fail("the day file does not read back");
        seen += r->size();
    });
    const double parse
        = perCall(rounds, 2000, [&] { seen += parseDayFile(bytes, QStringLiteral("10-15-1999.sco")).records.size(); });

    const double writeRaw = perCall(rounds, 500, [&] { rawWrite(raw.c_str(), bytes, false); });
    const double writeSafe = perCall(rounds, 100, [&] { rawWrite(raw.c_str(), bytes, true); });
    const double writeDay = perCall(rounds, 100, [&] {
        if (writeDayFile(day, records))
            fail("cannot write the day file");
    });
    const double encode = perCall(rounds, 2000, [&] { seen += encodeDayFile(records)->size(); });

    std::printf("one day file of %d questions, %lld bytes, median of %d rounds (%zu)\n", Questions,
                static_cast<long long>(bytes.size()), rounds, seen % 10);
    std::printf("%-40s %9.1f us\n", "reading the bytes raw:", readRaw);
    std::printf("%-40s %9.1f us   ratio %6.2f\n", "reading the day file (readDayFile):", readDay, readDay / readRaw);
    std::printf("%-40s %9.1f us   ratio %6.2f\n", "  of it decoding and parsing alone:", parse, parse / readRaw);
    std::printf("%-40s %9.1f us\n", "writing the bytes raw:", writeRaw);
    std::printf("%-40s %9.1f us   ratio %6.2f\n", "writing them raw, flushed and renamed:", writeSafe,
                writeSafe / writeRaw);
    std::printf("%-40s %9.1f us   ratio %6.2f, to the flushed raw write %5.2f\n",
                "writing the day file (writeDayFile):", writeDay, writeDay / writeRaw, writeDay / writeSafe);
    std::printf("%-40s %9.1f us   ratio %6.2f\n", "  of it encoding alone:", encode, encode / writeRaw);
    return 0;
}
