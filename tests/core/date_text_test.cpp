// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/date_text.h"

#include <gtest/gtest.h>

using namespace morrowby;

TEST(DateText, ShortTimeShowsTheDayPeriodAsText)
{
    // 15:05 is 3:05 in the afternoon on a twelve-hour clock, so the text is ambiguous without its
    // day period.
    const QTime afternoon(15, 5);
    const QString taiwan = shortTimeText(QLocale(QLocale::Chinese, QLocale::Taiwan), afternoon);
    // B is the pattern letter for a day period in Unicode locale data. Seen in the result, it
    // would be the letter itself printed in place of 下午.
    EXPECT_FALSE(taiwan.contains(u'B')) << taiwan.toStdString();
    EXPECT_TRUE(taiwan.contains(QStringLiteral("3:05"))) << taiwan.toStdString();
    EXPECT_TRUE(taiwan.contains(QStringLiteral("下午"))) << taiwan.toStdString();
    // A format without a day period is the locale's own.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(shortTimeText(german, afternoon), german.toString(afternoon, QLocale::ShortFormat));
}

TEST(DateText, ShortDateAndTimeShowTheDayPeriodAsText)
{
    const QDateTime afternoon(QDate(2026, 12, 22), QTime(15, 5));
    const QString taiwan = shortDateTimeText(QLocale(QLocale::Chinese, QLocale::Taiwan), afternoon);
    EXPECT_FALSE(taiwan.contains(u'B')) << taiwan.toStdString();
    EXPECT_TRUE(taiwan.contains(QStringLiteral("2026/12/22"))) << taiwan.toStdString();
    // The day period stands directly before the hour, with no blank between.
    EXPECT_TRUE(taiwan.contains(QStringLiteral("下午3:05"))) << taiwan.toStdString();
    const QLocale german(QLocale::German, QLocale::Germany);
    // German short times use the 24-hour clock, so Qt's own text has to come through unchanged.
    EXPECT_EQ(shortDateTimeText(german, afternoon), german.toString(afternoon, QLocale::ShortFormat));
}
