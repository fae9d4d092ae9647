// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/count_value.h"

#include <gtest/gtest.h>

using namespace morrowby;

TEST(NumericValue, NumberAtTheStartOfTheText)
{
    // Reading stops at the first character that cannot continue a number, so "12abc" gives 12;
    // leading blanks are passed over, and a text with no number at its start gives 0.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},    {"abc", 0},    {"7", 7},  {"  12", 12}, {"4.5", 4.5},
        {"-3", -3}, {"12abc", 12}, {"+2", 2}, {".5", 0.5},  {"3.", 3},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numericValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(CountText, PlainDecimalWithoutBlank)
{
    EXPECT_EQ(countText(CountValue{}), "");
    EXPECT_EQ(countText(13.0), "13");
    EXPECT_EQ(countText(4.5), "4.5");
    // Negative zero must not show its sign.
    EXPECT_EQ(countText(-0.0), "0");
    EXPECT_EQ(countText(0.1 + 1), "1.1");
}

TEST(CountText, HugeAndTinyCountsKeepPlainDigitsSoPlusReadsThemBack)
{
    // The comparison below is exact, so the plain digits must be enough to give back the very same
    // double.
    for (double v : {1e20, 7.11111111111111e+107, 1e-07, -1e20}) {
        const QString text = numberText(v);
        EXPECT_FALSE(text.contains(u'e')) << text.toStdString();
        EXPECT_EQ(numericValue(text), v) << text.toStdString();
    }
}
