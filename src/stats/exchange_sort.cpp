// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/exchange_sort.h"

#include <numeric>
#include <utility>

namespace morrowby {

// Ranks a copy of the values from highest to lowest while an index list makes the same swaps.
std::vector<int> exchangeSortOrder(std::span<const long long> values)
{
    std::vector<long long> value(values.begin(), values.end());
    std::vector<int> index(values.size());
    std::iota(index.begin(), index.end(), 0);
    const size_t n = value.size();
    // Equal values may lose their order: 5, 5, 9 gives 2, 1, 0, because 9 changes places with the
    // first 5.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (value[i] > value[j]) {
                std::swap(value[i], value[j]);
                std::swap(index[i], index[j]);
            }
    return index;
}

} // namespace morrowby
