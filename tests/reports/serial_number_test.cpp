// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/serial_number.h"

#include <gtest/gtest.h>

using namespace morrowby;

// Checks that serialNumber pads to three digits, 7 giving "007", and returns an empty string for
// numbers outside 0 to 999, with both ends and their outer neighbours among the cases.
TEST(SerialNumber, ThreeDigitsUpTo999ThenNone)
{
    const std::vector<std::pair<int, QString>> cases{{0, "000"},  {7, "007"},  {9, "009"},   {10, "010"},
                                                     {42, "042"}, {99, "099"}, {123, "123"}, {999, "999"},
                                                     {1000, ""},  {12345, ""}, {-1, ""}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(serialNumber(n), expected) << n;
}
