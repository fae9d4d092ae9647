// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/exchange_sort.h"

#include <gtest/gtest.h>

using namespace morrowby;

namespace {

// The ranked list may be shorter than the values: the test compares as many ranks as it names,
// which is ten for the cases of twelve questions.
struct SortCase {
    const char* name;
    std::vector<long long> values;
    std::vector<int> ranked; // question numbers (index + 1) of the first ranks
};

// GoogleTest finds this by argument type and prints the name instead of the bytes of the struct.
void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExchangeSort : public ::testing::TestWithParam<SortCase> {};

} // namespace

TEST_P(ExchangeSort, RanksEqualValuesAsTheDoubleLoopLeavesThem)
{
    const SortCase& c = GetParam();
    const std::vector<int> order = exchangeSortOrder(c.values);
    // The loops below index order by the sizes of the other two lists, so a wrong size has to stop
    // the test here.
    ASSERT_EQ(order.size(), c.values.size());
    std::vector<int> shown;
    for (size_t k = 0; k < c.ranked.size(); ++k)
        shown.push_back(order[k] + 1);
    EXPECT_EQ(shown, c.ranked);
    // This runs over the whole order, so it also covers the ranks after those the case lists.
    for (size_t k = 1; k < order.size(); ++k)
        EXPECT_GE(c.values[order[k - 1]], c.values[order[k]]) << "not descending at " << k;
}

// The ranks are those of two full loops that exchange places i and j when value i is the greater.
// For 5, 5, 1 the first round leaves questions 3, 2, 1, the second 2, 3, 1 and the third 2, 1, 3.
// A stable sort would give 1, 2, 3 and fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeSort,
    ::testing::Values(
        SortCase{"AllZero", std::vector<long long>(12, 0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        SortCase{"FivesAndThrees", {5, 3, 5, 3, 5, 0, 0, 0, 0, 0, 0, 0}, {1, 3, 5, 4, 2, 6, 7, 8, 9, 10}},
        SortCase{"OnlyTheLastCounted", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1}},
        SortCase{"TwosOnesThrees", {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 3, 3}, {11, 12, 4, 5, 1, 2, 3, 8, 9, 10}},
        SortCase{"Ascending", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
        SortCase{"FiveFiveOne", {5, 5, 1}, {2, 1, 3}}, SortCase{"FiveOneFive", {5, 1, 5}, {1, 3, 2}},
        SortCase{"OneFiveFive", {1, 5, 5}, {2, 3, 1}}, SortCase{"Signed", {-1, 0, -5, 2}, {4, 2, 1, 3}},
        SortCase{"BeyondSixteenBits", {40000, 32767, 70000, -40000}, {3, 1, 2, 4}}, SortCase{"Empty", {}, {}}),
    [](const auto& p) { return std::string(p.param.name); });
