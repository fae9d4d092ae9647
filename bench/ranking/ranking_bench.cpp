// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Ranks one, ten and twenty years of day files the way "開始計算" of the
// multi-day ranking does, on files like a help desk's: 35 questions of some
// fifteen characters (about 1.5 KB a file), counts from 0 to 200 and about
// one count in twelve left empty. Each time is set beside two floors
// measured in the same run on the same files:
//   (a) reading their bytes alone (open, read to the end, close);
//   (b) reading them and adding them up in the plainest C++ that can:
//       each record split at its commas, its count read with from_chars and
//       summed, nothing checked and no text kept.
// The cost per file must stay flat as the files grow.
// Usage: bench_ranking [rounds] [--full]   (--full also times the full parser)
#include "stats/ranking.h"
#include "core/date_text.h"
#include "core/day_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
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

constexpr int Questions = 35;

// Floor (a): every byte of every file read, with the fewest calls a reader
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

// Floor (b): the same reads, and each record's count added to its
// question's sum.
double readAndSum(const std::vector<std::string>& paths, std::vector<char>& buffer)
{
    std::vector<double> sums(Questions, 0.0);
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        size_t size = 0;
        ssize_t n;
        while ((n = ::read(fd, buffer.data() + size, buffer.size() - size)) > 0)
            size += size_t(n);
        ::close(fd);
        const char* p = buffer.data();
        const char* const end = p + size;
        for (int q = 0; q < Questions && p < end; ++q) {
            const char* line = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* lineEnd = line ? line : end;
            // "number","text",count: the count follows the last comma.
            const char* comma = lineEnd;
            while (comma > p && comma[-1] != ',')
                --comma;
            const char* countEnd = lineEnd > comma && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
            double value = 0;
            if (countEnd > comma)
                std::from_chars(comma, countEnd, value);
            sums[size_t(q)] += value;
            p = line ? line + 1 : end;
        }
    }
    double total = 0;
    for (double s : sums)
        total += s;
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const bool full = argc > 2 && std::strcmp(argv[2], "--full") == 0;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const ProgramFolder folder{toPath(dir.path())};
    fs::create_directories(folder.report());

    // Questions of a mail help desk, each about fifteen characters long with
    // the asking words added below.
    const QStringList texts = {
        QStringLiteral("忘記密碼要怎麼重新設定"),
        QStringLiteral("收不到信件時應該先檢查哪裡"),
        QStringLiteral("寄出的信被退回怎麼辦"),
        QStringLiteral("信箱容量已滿無法收信"),
        QStringLiteral("如何設定自動回覆"),
        QStringLiteral("附件太大寄不出去"),
        QStringLiteral("手機上如何收發公司信件"),
        QStringLiteral("帳號被鎖住了要找誰解鎖"),
        QStringLiteral("垃圾信太多要怎麼過濾"),
        QStringLiteral("如何把信件轉寄到其他信箱"),
        QStringLiteral("通訊錄不見了能不能找回來"),
        QStringLiteral("寄信時出現憑證錯誤"),
        QStringLiteral("如何更改顯示的寄件者名稱"),
        QStringLiteral("舊信件要怎麼備份到電腦"),
        QStringLiteral("收到可疑的釣魚信件怎麼處理"),
        QStringLiteral("如何在信件加上簽名檔"),
        QStringLiteral("群組信箱要怎麼申請"),
        QStringLiteral("離職同仁的信件如何轉交"),
        QStringLiteral("網頁信箱打不開或很慢"),
        QStringLiteral("信件中的中文變成亂碼"),
        QStringLiteral("行事曆邀請收不到"),
        QStringLiteral("如何設定信件規則自動分類"),
        QStringLiteral("密碼到期前收到的通知是真的嗎"),
        QStringLiteral("兩步驟驗證的手機換了"),
        QStringLiteral("共用信箱看不到新信"),
        QStringLiteral("寄給外部客戶的信被擋"),
        QStringLiteral("如何找回誤刪的信件"),
        QStringLiteral("信件搜尋找不到舊信"),
        QStringLiteral("印表機印不出信件內容"),
        QStringLiteral("如何申請更大的信箱空間"),
        QStringLiteral("休假時的代理人怎麼設定"),
        QStringLiteral("信件讀取回條要怎麼關掉"),
        QStringLiteral("同事說收不到我寄的信"),
        QStringLiteral("新進同仁的信箱何時開通"),
        QStringLiteral("電腦換了以後信件都不見了"),
    };
    constexpr int MostDays = 7300;
    std::mt19937 random(1999);
    std::uniform_int_distribution<int> count(0, 200), empty(0, 99);
    QStringList allNames;
    long long fileBytes = 0;
    QDate date(2000, 1, 1);
    for (int d = 0; d < MostDays; ++d, date = date.addDays(1)) {
        DayRecords records;
        for (int q = 0; q < Questions; ++q)
            records.push_back({QString::number(q + 1), true, texts[q % texts.size()] + QStringLiteral("，請協助我"),
                               empty(random) < 8 ? CountValue{} : CountValue{double(count(random))}});
        // Month first, as the program names them: twenty years give 7300
        // distinct names.
        const QString name = dateText(date) + QStringLiteral(".sco");
        if (auto failed = writeDayFile(folder.reportFile(name), records)) {
            std::fprintf(stderr, "%s\n", qPrintable(failed->message));
            return 1;
        }
        fileBytes += qint64(fs::file_size(folder.reportFile(name)));
        allNames << name;
    }

    std::printf("day files of %d questions (%.0f bytes on average), median of %d rounds, files in %s\n", Questions,
                double(fileBytes) / MostDays, rounds, qPrintable(dir.path()));
    std::printf("%6s %10s %10s %11s %8s %8s %9s%s\n", "files", "bytes ms", "parse ms", "ranking ms", "(a)", "(b)",
                "us/file", full ? "   full parser ms  ratio" : "");
    std::vector<char> buffer(1 << 16);
    struct Row {
        int files;
        double bytesRatio, parseRatio;
    };
    std::vector<Row> rows;
    for (int days : {365, 3650, 7300}) {
        QStringList names = allNames.mid(0, days);
        names.sort(); // the order of the file list
        std::vector<std::string> paths;
        for (const QString& name : names)
            paths.push_back(folder.reportFile(name).string());
        std::vector<double> readTimes, parseTimes, rankTimes, fullTimes;
        long long bytes = 0;
        double floorTotal = 0;
        QString top;
        // Interleaved rounds: all three see the same state of the page cache.
        for (int r = 0; r < rounds; ++r) {
            readTimes.push_back(millisecondsOf([&] { bytes = readBytes(paths, buffer); }));
            parseTimes.push_back(millisecondsOf([&] { floorTotal = readAndSum(paths, buffer); }));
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
                        sum += qint64(readDayRecords(folder.reportFile(name), Questions).records.size());
                    if (sum != qint64(Questions) * days)
                        std::fprintf(stderr, "full parser read %lld records\n", sum);
                }));
        }
        const double read = median(readTimes), parse = median(parseTimes), rank = median(rankTimes);
        std::printf("%6d %10.2f %10.2f %11.2f %8.2f %8.2f %9.2f", days, read, parse, rank, rank / read, rank / parse,
                    1000 * rank / days);
        if (full)
            std::printf("   %14.1f %6.2f", median(fullTimes), median(fullTimes) / read);
        std::printf("   (%lld bytes, first place %s, floor sum %.0f)\n", bytes, qPrintable(top), floorTotal);
        rows.push_back({days, rank / read, rank / parse});
    }
    for (const Row& row : rows)
        std::printf("ranking %d files: %.2f of reading the bytes, %.2f of reading and summing\n", row.files,
                    row.bytesRatio, row.parseRatio);
    // Ten years, the span the window is meant for.
    std::printf("RESULT ranking 3650 ratio %.2f\n", rows[1].bytesRatio);
    std::printf("RESULT ranking parse ratio %.2f\n", rows[1].parseRatio);
    return 0;
}
