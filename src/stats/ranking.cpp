#include "ranking.h"

#include "listed_days.h"
#include "stats/exchange_sort.h"
#include "core/count_value.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morrowby {

namespace {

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
    result.problems = readListedDays(folder, days, n, [&](const DayRecords& records) {
        for (int j = 0; j < n; ++j) {
            const DayRecord& r = records[j];
            sums.number[j] = r.number;
            sums.text[j] = r.text;
            sums.sum[j] = sums.sum[j].value_or(0) + wholeCount(r.count);
        }
    });
    result.top = rankSums(sums, n);
    return result;
}

} // namespace morrowby
