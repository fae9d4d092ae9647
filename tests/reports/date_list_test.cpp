// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/date_list.h"

#include <gtest/gtest.h>

using namespace morrowby;

namespace {

struct DateListCase {
    QStringList lines;
    QString expected;
};

class DateListTable : public ::testing::TestWithParam<DateListCase> {};

} // namespace

TEST_P(DateListTable, GivesTheListAsTheRankingShowsIt)
{
    EXPECT_EQ(dateList(GetParam().lines), GetParam().expected) << GetParam().lines.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Days, DateListTable,
    ::testing::Values(DateListCase{{"10-14-1999.sco", "10-15-1999.sco", "11-02-1999.sco"}, "1999/10/14,15,11/2"},
                      // a month below ten is remembered with its "/", so it comes again
                      DateListCase{{"01-05-1999.sco", "01-06-1999.sco"}, "1999/1/5,1/6"},
                      DateListCase{{"01-02-1999.sco", "12-30-1998.sco", "12-31-1998.sco"}, "1999/1/2,1998/12/30,31"},
                      // the same month and day in another year show only the year
                      DateListCase{{"12-02-1999.sco", "12-02-2000.sco"}, "1999/12/2,2000/"},
                      DateListCase{{"10-15-1999.sco"}, "1999/10/15"}, DateListCase{{}, ""},
                      // the same day twice adds an empty piece
                      DateListCase{{"10-15-1999.sco", "10-15-1999.sco"}, "1999/10/15,"},
                      // only the first ten characters count
                      DateListCase{{"03-10-2000"}, "2000/3/10"}));

INSTANTIATE_TEST_SUITE_P(NotADate, DateListTable,
                         ::testing::Values(
                             // a line that does not begin with the date of a real day is left out
                             // and does not change what the next day is compared with
                             DateListCase{{"10-14-1999.sco", "notes.sco", "10-15-1999.sco"}, "1999/10/14,15"},
                             DateListCase{{"02-30-1999.sco", "13-01-1999.sco", "00-10-1999.sco", "10-15-0000.sco"}, ""},
                             DateListCase{{"", "1-5-1999.sco", "10/15/1999.sco", "1O-15-1999.sco", "10-15-199"}, ""},
                             DateListCase{{"狀態欄", "10-15-1999.sco"}, "1999/10/15"}));

TEST(DateList, AnyTextIsSafe)
{
    QStringList lines;
    for (int n = 0; n < 40; ++n)
        lines << QString(n, QChar(u'-')) << QString(n, QChar(u'9')) << QString(n % 12, QChar(0xD800));
    EXPECT_EQ(dateList(lines), "");
}
