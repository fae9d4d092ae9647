// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trend over listed days and the presses per hour, without a window.
#include "stats/day_trend.h"
#include "stats/press_hours.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(DayTrend, TheTenHighestTotalsInListOrderOfTheDays)
{
    TempProgramFolder dir;
    // Question q (from 0) counts q on the first day and 2q on the second:
    // the ten highest totals are questions 12 down to 3.
    std::vector<double> first, second;
    // The totals are 3q: question 12 (q = 11) reaches 11 + 22 = 33 and question 3 (q = 2) reaches
    // 2 + 4 = 6, the last of the ten.
    for (int q = 0; q < 12; ++q) {
        first.push_back(q);
        second.push_back(2 * q);
    }
    dir.writeDayFile("10-15-1999.sco", second);
    dir.writeDayFile("10-14-1999.sco", first);
    std::array<QString, TableCapacity> labels;
    // The other labels stay empty, so their lines must fall back on the texts in the day files.
    labels[11] = QStringLiteral("報表的標籤");

    // The later day is listed first, and the counts of each line keep that order: 22 before 11 for
    // question 12. The absent day gives a problem but no column.
    const DayTrend t = trendOfListedDays(dir.folder(), {"10-15-1999.sco", "missing.sco", "10-14-1999.sco"}, 12, labels);
    EXPECT_EQ(t.days, (QStringList{"10-15-1999", "10-14-1999"}));
    ASSERT_EQ(t.problems.size(), 1);
    ASSERT_EQ(t.lines.size(), 10u);
    EXPECT_EQ(t.lines[0].text, "報表的標籤");
    EXPECT_EQ(t.lines[0].counts, (std::vector<long long>{22, 11}));
    EXPECT_EQ(t.lines[0].total, 33);
    EXPECT_EQ(t.lines[9].text, "問題 3") << "an empty label takes the day file's text";
    EXPECT_EQ(t.lines[9].counts, (std::vector<long long>{4, 2}));

    // Without a readable day there are no lines at all, rather than lines of zeros.
    EXPECT_TRUE(trendOfListedDays(dir.folder(), {"missing.sco"}, 12, labels).lines.empty());
    // With fewer than ten questions there is one line for each question.
    EXPECT_EQ(trendOfListedDays(dir.folder(), {"10-14-1999.sco"}, 3, labels).lines.size(), 3u);
}

TEST(PressHours, PlusAndMinusOfTheDayByLocalHour)
{
    const QDate day(1999, 10, 15);
    // Builds an entry in October 1999, so d alone moves it to the day before or after the one
    // counted.
    auto at = [](int d, int h, int m, JournalKind kind) {
        JournalEntry e;
        e.time = QDateTime(QDate(1999, 10, d), QTime(h, m));
        e.kind = kind;
        return e;
    };
    // 9:00 and 9:59 fall into the same hour, and a minus counts as a press just like a plus, so
    // hour 9 has two. Undo, Reset and Saved are not presses, and the entries of the 14th and 16th
    // belong to other days.
    const std::vector<JournalEntry> entries{
        at(15, 9, 0, JournalKind::Plus),   at(15, 9, 59, JournalKind::Minus), at(15, 23, 30, JournalKind::Plus),
        at(15, 0, 1, JournalKind::Plus),   at(15, 10, 0, JournalKind::Undo),  at(15, 10, 0, JournalKind::Reset),
        at(15, 11, 0, JournalKind::Saved), at(14, 9, 0, JournalKind::Plus),   at(16, 9, 0, JournalKind::Plus),
    };
    // The braces set all hours to zero, so the comparison also proves that no other hour was
    // touched.
    HourCounts expected{};
    expected[0] = 1;
    expected[9] = 2;
    expected[23] = 1;
    EXPECT_EQ(pressesPerHour(entries, day), expected);
}
