// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/day_trend.h"

#include "stats/exchange_sort.h"
#include "stats/listed_days.h"
#include "core/count_value.h"

#include <algorithm>

namespace morrowby {

// Builds the trend of the listed days in a single pass over their files. readListedDays calls back
// with each day it reads, and the callback adds one count to every question's line, so counts and
// days stay parallel. highestTotals then ranks the lines by their sums and moves out the first
// ten.
std::vector<TrendLine> highestTotals(std::vector<TrendLine> lines)
{
    std::vector<long long> totals;
    for (const TrendLine& line : lines)
        totals.push_back(line.total);
    const std::vector<int> order = exchangeSortOrder(totals);
    std::vector<TrendLine> top;
    for (std::size_t k = 0; k < std::min<std::size_t>(lines.size(), 10); ++k)
        top.push_back(std::move(lines[std::size_t(order[k])]));
    return top;
}

DayTrend trendOfListedDays(const ProgramFolder& folder, const QStringList& listedNames, int questions,
                           const std::array<QString, TableCapacity>& labels)
{
    // A negative number would turn into a huge vector size below, and one above TableCapacity
    // would index past `labels`.
    const int n = std::clamp(questions, 0, TableCapacity);
    DayTrend trend;
    std::vector<TrendLine> all(std::size_t(n), TrendLine{});
    trend.problems = readListedDays(folder, listedNames, n, [&](const QString& name, const DayRecords& records) {
        trend.days << name.left(10);
        for (int q = 0; q < n; ++q) {
            TrendLine& line = all[std::size_t(q)];
            const long long count = wholeCount(records[std::size_t(q)].count);
            line.counts.push_back(count);
            line.total += count;
            line.text = labels[std::size_t(q)].isEmpty() ? records[std::size_t(q)].text : labels[std::size_t(q)];
        }
    });
    // With no day read the lines would be nameless zeros, so the list stays empty.
    if (!trend.days.isEmpty())
        trend.lines = highestTotals(std::move(all));
    return trend;
}

} // namespace morrowby
