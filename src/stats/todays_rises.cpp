// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/todays_rises.h"

#include "core/count_value.h"
#include "stats/exchange_sort.h"
#include "stats/listed_days.h"

#include <QDate>
#include <QDir>
#include <algorithm>

namespace morrowby {

// Compares the table's counts with the same questions in earlier day files, and gives the question
// behind each of today's ranks. The day name chosen here is the point from which daysBefore picks
// the earlier files; their counts are gathered per question and passed to riseOf with the current
// count. The rank positions repeat the sort of todaysTopTen, so index k means the same question in
// both.
QString tableDayName(const QuestionTable& table, const QString& todayText)
{
    // "03-05-2024.sco" starts with a date and is kept; "sample.tx_" does not, so today's name is
    // used.
    if (QDate::fromString(table.DayFileName.left(10), QStringLiteral("MM-dd-yyyy")).isValid())
        return table.DayFileName;
    return todayText + QStringLiteral(".sco");
}

std::vector<std::optional<Rise>> todaysRises(const ProgramFolder& folder, const QuestionTable& table,
                                             const QString& todayText)
{
    const int n = std::clamp(table.QuesCount, 0, TableCapacity);
    std::vector<std::optional<Rise>> out(static_cast<std::size_t>(n));
    const QDir report(toQString(folder.report()), QStringLiteral("*.sco"), QDir::Name, QDir::Files);
    const QStringList earlier = daysBefore(report.entryList(), tableDayName(table, todayText));
    std::vector<std::vector<long long>> history(static_cast<std::size_t>(n));
    // A file that cannot be read never reaches the callback; its message is dropped and the
    // histories are one day shorter.
    readListedDays(folder, earlier, n, [&](const QString&, const DayRecords& records) {
        for (int q = 0; q < n; ++q)
            history[std::size_t(q)].push_back(wholeCount(records[std::size_t(q)].count));
    });
    for (int q = 0; q < n; ++q)
        out[std::size_t(q)] = riseOf(wholeCount(table.QuesCnt[std::size_t(q)]), history[std::size_t(q)]);
    return out;
}

std::array<int, RankRows> todaysRankPositions(const QuestionTable& table)
{
    const int n = std::clamp(table.QuesCount, 0, TableCapacity);
    std::vector<long long> counts(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p)
        counts[std::size_t(p)] = wholeCount(table.QuesCnt[std::size_t(p)]);
    const std::vector<int> order = exchangeSortOrder(counts);
    std::array<int, RankRows> out;
    // 0 is a valid question, so -1 marks an unused rank: three questions leave ranks 3 to 9 at -1.
    out.fill(-1);
    for (int k = 0; k < std::min(n, RankRows); ++k)
        out[std::size_t(k)] = order[std::size_t(k)];
    return out;
}

} // namespace morrowby
