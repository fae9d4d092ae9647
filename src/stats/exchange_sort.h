// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The descending exchange sort that both ranking windows use. Its order among
// equal values is what the operator has always seen, so the double loop stays
// exactly as it is and is not replaced by another sort.
#include <span>
#include <vector>

namespace morrowby {

// For i over all entries, and inside it for j over all entries (both from
// the first), entries i and j change places when the value of i is strictly
// greater than the value of j. Gives the original indices in ranked order.
std::vector<int> exchangeSortOrder(std::span<const long long> values);

} // namespace morrowby
