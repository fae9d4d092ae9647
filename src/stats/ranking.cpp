// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/ranking.h"

#include "stats/listed_days.h"
#include "stats/exchange_sort.h"
#include "core/count_value.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morrowby {

namespace {

// Ranks questions by count, from the table in memory or from sums over listed day files, and fills
// at most ten lines. Both ways limit the question count to the table capacity, let
// exchangeSortOrder order the positions and read the ranks off that order. The listed-day way
// first builds its sums in a callback of readListedDays and then passes them to rankSums.
int clampQuestions(int questions)
{
    return std::clamp(questions, 0, TableCapacity);
}

} // namespace

TopTen todaysTopTen(const QuestionTable& table)
{
    const int n = clampQuestions(table.QuesCount);
    std::vector<long long> counts(n);
    for (int p = 0; p < n; ++p)
        counts[p] = wholeCount(table.QuesCnt[p]);
    const std::vector<int> order = exchangeSortOrder(counts);

    TopTen top;
    for (int k = 0; k < std::min(n, RankRows); ++k) {
        const int p = order[k];
        // The text is found by the question's number, as the rows of the
        // tally window find their position (number - 1).
        const double number = numericValue(table.QuesNum[p]);
        // Number 3 gives index 2. Number 2.5 is not whole, so that rank keeps its count but gets
        // no text.
        const int at = int(std::nearbyint(number)) - 1;
        if (number == std::nearbyint(number) && at >= 0 && at < n)
            top[k].text = table.QuesText[at];
        top[k].count = QString::number(counts[p]);
    }
    return top;
}

TopTen rankSums(const DaySums& sums, int questions)
{
    const int n = clampQuestions(questions);
    std::vector<long long> values(n);
    // A question without a sum is ranked as 0, yet its shown count stays empty below.
    for (int p = 0; p < n; ++p)
        values[p] = sums.sum[p].value_or(0);
    const std::vector<int> order = exchangeSortOrder(values);

    TopTen top;
    for (int k = 0; k < std::min(n, RankRows); ++k) {
        const int p = order[k];
        top[k].text = sums.text[p];
        if (sums.sum[p])
            top[k].count = QString::number(*sums.sum[p]);
    }
    return top;
}

SummedRanking rankListedDays(const ProgramFolder& folder, const QStringList& days, int questions)
{
    const int n = clampQuestions(questions);
    DaySums sums;
    SummedRanking result;
    DayRecordsReader reader;
    result.problems = readListedDays(folder, days, n, reader, [&](const DayRecordsReader& day) -> Failure {
        // A day is added whole or not at all.
        std::array<long long, TableCapacity> next{};
        // The additions go into a copy: if question 5 overflows, the sums of questions 1 to 4 are
        // still untouched. The returned error also makes readListedDays skip keep(), so the texts
        // stay those of the last day accepted.
        for (int j = 0; j < n; ++j) {
            next[j] = sums.sum[j].value_or(0);
            if (!addCount(next[j], wholeCount(day.count(j))))
                return Error{
                    QStringLiteral("加上這一天後第 %1 題的次數總和超出可計算的範圍，這一天沒有計入").arg(j + 1)};
        }
        for (int j = 0; j < n; ++j)
            sums.sum[j] = next[j];
        return std::nullopt;
    });
    // Number and text are those of the last file read: only they are decoded.
    if (reader.hasKept()) {
        for (int j = 0; j < n; ++j) {
            sums.number[j] = reader.keptNumber(j);
            sums.text[j] = reader.keptText(j);
        }
    }
    result.top = rankSums(sums, n);
    return result;
}

} // namespace morrowby
