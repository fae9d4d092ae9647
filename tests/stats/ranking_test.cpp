// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/listed_days.h"
#include "stats/ranking.h"
#include "stats/report_texts.h"
#include "support/temp_program_folder.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

// Checks the ranking functions without any window: todaysTopTen on a table in memory,
// rankListedDays and readReportTexts on day files in a temporary folder. The file functions skip a
// day they cannot use as a whole, go on with the next and return the skipped ones as problems,
// which unreadDaysMessage turns into one text.
TEST(TodaysTopTen, WholeCountsAndEmptyRanksBeyondTheLastQuestion)
{
    // 4.5 rounds to the even 4, 4.6 to 5; an empty count is 0.
    QuestionTable t = tableOf({4.5, CountValue{}, 4.6}, "Q%1");
    // Stale entries beyond QuesCount are not questions.
    t.QuesText[3] = "stale";
    // With three questions in the table, index 3 is out of use; if it were ranked, its 99 would
    // take the first place.
    t.QuesCnt[3] = 99.0;
    const TopTen top = todaysTopTen(t);
    EXPECT_EQ(top[0], (RankLine{"Q3", "5"}));
    EXPECT_EQ(top[1], (RankLine{"Q1", "4"}));
    EXPECT_EQ(top[2], (RankLine{"Q2", "0"}));
    for (int k = 3; k < 10; ++k)
        EXPECT_EQ(top[k], RankLine{}) << k;
}

TEST(TodaysTopTen, CountsBeyondSixteenBitsKeepTheirOrderAndValue)
{
    // Squeezed into 16 signed bits, 40000 would become -25536 and -40000 would become 25536, which
    // reverses their order. Question 4 with 0 takes the third rank, ahead of the negative count.
    const TopTen top = todaysTopTen(tableOf({32767.0, 40000.0, -40000.0, 0.0}, "Q%1"));
    EXPECT_EQ(top[0], (RankLine{"Q2", "40000"}));
    EXPECT_EQ(top[1], (RankLine{"Q1", "32767"}));
    EXPECT_EQ(top[3], (RankLine{"Q3", "-40000"}));
}

TEST(ListedDays, UnreadableFilesAreLeftOutAndNamedTheOthersStillCount)
{
    TempProgramFolder dir;
    dir.writeDayFile("a.sco", {20000, 1, 2});
    dir.writeDayFile("short.sco", {5, 5}); // fewer records than questions
    // Only the first count is not a number, yet the two valid records after it must not be added
    // either.
    dir.writeBytes("Report/bad.sco", "\"1\",\"x\",abc\r\n\"2\",\"y\",1\r\n\"3\",\"z\",1\r\n");
    DayRecords renamed = numberedRecords(3, {20000, 0, 4});
    renamed[2].text = "last text";
    dir.writeDayFile("b.sco", renamed);

    const SummedRanking r
        = rankListedDays(dir.folder(), {"a.sco", "missing.sco", "short.sco", "bad.sco", "../a.sco", "b.sco"}, 3);
    // Only a.sco and b.sco count: question 1 has 20000 + 20000, question 3 has 2 + 4 and question
    // 2 has 1 + 0. The text of question 3 comes from b.sco, the later of the two.
    EXPECT_EQ(r.top[0], (RankLine{"問題 1", "40000"}));
    EXPECT_EQ(r.top[1], (RankLine{"last text", "6"}));
    EXPECT_EQ(r.top[2], (RankLine{"問題 2", "1"}));
    EXPECT_EQ(r.top[3], RankLine{});
    ASSERT_EQ(r.problems.size(), 4);
    // Problems keep the order of the list, and the usable files between them leave no entry.
    EXPECT_TRUE(r.problems[0].contains("missing.sco"));
    EXPECT_TRUE(r.problems[1].contains("short.sco"));
    EXPECT_TRUE(r.problems[2].contains("bad.sco"));
    EXPECT_TRUE(r.problems[3].contains("../a.sco"));

    const QString message = unreadDaysMessage(r.problems, "沒有計入排行");
    for (const char* name : {"missing.sco", "short.sco", "bad.sco", "../a.sco"})
        EXPECT_TRUE(message.contains(name)) << name;
    // No problems give an empty text, so a caller can tell that there is nothing to report.
    EXPECT_TRUE(unreadDaysMessage({}, "x").isEmpty());
}

TEST(ListedDays, NoReadableFileLeavesEveryRankEmpty)
{
    TempProgramFolder dir;
    const SummedRanking r = rankListedDays(dir.folder(), {"gone.sco"}, 3);
    // The three questions are not ranked with zero counts when no file could be read; the ranks
    // stay blank.
    for (const RankLine& line : r.top)
        EXPECT_EQ(line, RankLine{});
    EXPECT_EQ(r.problems.size(), 1);
}

TEST(ReportTexts, LastReadableFileWinsAFailingOneChangesNothing)
{
    TempProgramFolder dir;
    DayRecords first = numberedRecords(3), second = numberedRecords(3);
    second[0].text = "second 1";
    // Two records for three questions make the file unusable. Its first record is valid, so
    // "broken 1" would show up in texts[0] if texts were copied before the whole file had been
    // checked.
    DayRecords broken = numberedRecords(2);
    broken[0].text = "broken 1";
    dir.writeDayFile("1.sco", first);
    dir.writeDayFile("2.sco", second);
    dir.writeDayFile("3.sco", broken);
    ReportTexts texts;
    texts[3] = "kept";
    const QStringList problems = readReportTexts(dir.folder(), {"1.sco", "2.sco", "3.sco"}, 3, texts);
    EXPECT_EQ(texts[0], "second 1");
    EXPECT_EQ(texts[2], "問題 3");
    // Index 3 lies beyond the three questions asked for, so its earlier content must survive.
    EXPECT_EQ(texts[3], "kept");
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("3.sco"));
}
