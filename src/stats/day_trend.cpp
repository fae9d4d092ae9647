// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/day_trend.h"

#include "stats/exchange_sort.h"
#include "stats/listed_days.h"
#include "core/count_value.h"

#include <algorithm>

namespace morrowby {

DayTrend trendOfListedDays(const ProgramFolder& folder, const QStringList& listedNames, int questions,
                           const std::array<QString, TableCapacity>& labels)
{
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
    if (trend.days.isEmpty())
        return trend;
    std::vector<long long> totals;
    for (const TrendLine& line : all)
        totals.push_back(line.total);
    const std::vector<int> order = exchangeSortOrder(totals);
    for (int k = 0; k < std::min(n, 10); ++k)
        trend.lines.push_back(all[std::size_t(order[std::size_t(k)])]);
    return trend;
}

} // namespace morrowby
