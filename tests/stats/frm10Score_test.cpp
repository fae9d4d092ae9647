// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats_window_fixture.h"

#include "ui/day_selection.h"
#include "reports/date_list.h"
#include "reports/ranking_export.h"

#include <QAction>
#include <QMenu>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// The number of listed days and "筆" follow this text, with a space in front of the number.
const QString Header = QStringLiteral("準備計算以下的檔案   共有:");

// The tests below use this name as their suite name too. TEST only pastes it into a longer class
// name, so the two do not clash, and each test makes its own session.
struct RankingWindow : StatsSession {
    using StatsSession::StatsSession;

    // Lists the named days and presses "開始計算".
    void rank(frm10Score& w, const QStringList& days)
    {
        // Listing comes first: the click reads the list of days, not the selection in the file
        // list.
        listDays(w, days);
        click(w.cmdCul());
    }
};

// Reads all ten rows, also those without a question, so a comparison shows that the unused rows
// are empty.
QStringList shownTexts(const frm10Score& w)
{
    QStringList out;
    for (int k = 0; k < 10; ++k)
        out << w.labQues(k)->text();
    return out;
}

QStringList shownCounts(const frm10Score& w)
{
    QStringList out;
    for (int k = 0; k < 10; ++k)
        out << w.txtCnt(k)->text();
    return out;
}

// Turns question numbers into the texts that the day files of these tests carry, with 0 for a row
// that stays empty.
QStringList questions(std::initializer_list<int> numbers)
{
    QStringList out;
    for (int n : numbers)
        out << (n ? QStringLiteral("問題 %1").arg(n) : QString());
    return out;
}

// All days of a case have as many counts as the first, because the table of the day is made in
// that size. The ranked list needs ten entries, since the test reads each place of it.
struct SumCase {
    const char* name;
    std::vector<std::vector<double>> days; // counts of each listed day file
    std::vector<int> ranked;               // question numbers of ranks 1 .. 10 (0: empty)
    QStringList sums;                      // the counts shown
};

void PrintTo(const SumCase& c, std::ostream* os)
{
    *os << c.name;
}

class RankingSums : public ::testing::TestWithParam<SumCase> {};

} // namespace

TEST_P(RankingSums, AddsTheListedDaysAndRanksTheSums)
{
    const SumCase& c = GetParam();
    RankingWindow s;
    QStringList names;
    for (size_t d = 0; d < c.days.size(); ++d) {
        // The day is padded to two digits, giving 09-01-1999.sco, 09-02-1999.sco and so on, so the
        // order of the names is that of the case.
        names << QStringLiteral("09-%1-1999.sco").arg(d + 1, 2, 10, QChar('0'));
        s.dir.writeDayFile(names.back(), day(c.days[d]));
    }
    // Today's table supplies the number of questions. Its own counts are zero and its file is not
    // listed, so it adds nothing to the sums.
    s.loadToday(day(std::vector<double>(c.days[0].size(), 0)));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.rank(w, names);
        // The ten numbers are written out because an initializer list cannot be made from a
        // vector.
        EXPECT_EQ(shownTexts(w),
                  questions({c.ranked[0], c.ranked[1], c.ranked[2], c.ranked[3], c.ranked[4], c.ranked[5], c.ranked[6],
                             c.ranked[7], c.ranked[8], c.ranked[9]}));
        EXPECT_EQ(shownCounts(w), c.sums);
        EXPECT_TRUE(s.prompts.messages().isEmpty());
    });
}

// In "TwoDays" the sums are 3 + 4 = 7 and 5 + 1 = 6. "FiveFiveOne" and "TwosOnesThrees" add up to
// values with ties, and the ties must fall as the exchange sort leaves them: question 2 before
// question 1 for 5, 5, 1. The last case reaches 3 x 20000 = 60000, which a 16-bit sum could not
// show.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankingSums,
    ::testing::Values(
        SumCase{"OneDay", {{1, 4, 2}}, {2, 3, 1, 0, 0, 0, 0, 0, 0, 0}, {"4", "2", "1", "", "", "", "", "", "", ""}},
        SumCase{"TwoDays",
                {{3, 5}, {4, 1}},
                {1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
                {"7", "6", "", "", "", "", "", "", "", ""}},
        SumCase{"FiveFiveOne",
                {{2, 3, 1}, {3, 2, 0}},
                {2, 1, 3, 0, 0, 0, 0, 0, 0, 0},
                {"5", "5", "1", "", "", "", "", "", "", ""}},
        SumCase{"TwosOnesThrees",
                {{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 2, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
                {11, 12, 4, 5, 1, 2, 3, 8, 9, 10},
                {"3", "3", "2", "2", "2", "2", "2", "1", "1", "1"}},
        SumCase{"AllZero",
                {std::vector<double>(12, 0)},
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        SumCase{"BeyondSixteenBits",
                {{20000, 30000, 1}, {20000, 5000, 1}, {20000, 0, 1}},
                {1, 2, 3, 0, 0, 0, 0, 0, 0, 0},
                {"60000", "35000", "3", "", "", "", "", "", "", ""}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RankingWindow, SelectionListAndItsMessages)
{
    RankingWindow s;
    // The files are written out of order on purpose; the file list must sort them.
    for (const char* name : {"10-02-1999.sco", "09-30-1999.sco", "10-01-1999.sco"})
        s.dir.writeDayFile(name, day({1, 2}));
    s.dir.writeBytes("Report/notes.txt", "x");
    s.loadToday(day({0, 0}));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        EXPECT_EQ(w.windowTitle(), "十日十大排行");
        // The fourth name is the file of today's table. notes.txt is not a day file and stays out.
        EXPECT_EQ(w.fleFile()->names(),
                  (QStringList{"09-30-1999.sco", "10-01-1999.sco", "10-02-1999.sco", "10-15-1999.sco"}));
        EXPECT_EQ(w.fleFile()->toolTip(), "選取完後按右鍵加入統計清單");
        EXPECT_TRUE(w.cmdExcle()->toolTip().contains("Report/累積排行.xls")) << w.cmdExcle()->toolTip().toStdString();
        EXPECT_EQ(w.mnuAdd()->text(), "(&A)加入統計清單");
        EXPECT_EQ(linesOf(w.lstS()), QStringList{"狀態欄"});

        // Nothing listed: the list says so and the rows stay.
        click(w.cmdCul());
        // The message replaces the status line instead of being added below it.
        EXPECT_EQ(linesOf(w.lstS()), QStringList{"你沒有選擇任何檔案!"});
        EXPECT_EQ(shownTexts(w), questions({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

        // A left-button release offers nothing; the right button offers the menu.
        ctrlSelect(w.fleFile(), {"10-02-1999.sco", "09-30-1999.sco"});
        EXPECT_FALSE(w.mnuSel()->isVisible());
        addChosenDays(w.fleFile(), w.mnuSel(), w.mnuAdd());
        // The days are listed in the order of the file list, not in the order in which they were
        // selected.
        EXPECT_EQ(linesOf(w.lstS()), (QStringList{Header + " 2 筆", "09-30-1999.sco", "10-02-1999.sco"}));
        click(w.cmdCul());
        // Both days count 2 for question 2, which makes 4 in the first row.
        EXPECT_EQ(shownCounts(w)[0], "4");

        // Changing the selection changes nothing until it is added again, and
        // then replaces the whole list.
        ctrlSelect(w.fleFile(), {"10-01-1999.sco"});
        // Still the heading and the two days of before.
        EXPECT_EQ(linesOf(w.lstS()).size(), 3);
        addChosenDays(w.fleFile(), w.mnuSel(), w.mnuAdd());
        EXPECT_EQ(linesOf(w.lstS()), (QStringList{Header + " 1 筆", "10-01-1999.sco"}));

        w.fleFile()->clearSelection();
        addChosenDays(w.fleFile(), w.mnuSel(), w.mnuAdd());
        // Adding an empty selection empties the list but keeps the heading with a zero. The next
        // click then finds no day and puts the message in its place.
        EXPECT_EQ(linesOf(w.lstS()), QStringList{Header + " 0 筆"});
        click(w.cmdCul());
        EXPECT_EQ(linesOf(w.lstS()), QStringList{"你沒有選擇任何檔案!"});
        EXPECT_EQ(shownCounts(w)[0], "4") << "the rows keep the last ranking";
    });
}

TEST(RankingWindow, TextsOfTheLastListedFileAreShown)
{
    RankingWindow s;
    DayRecords first = day({1, 2}), last = day({1, 2});
    // The changed text belongs to question 2, which has 2 + 2 = 4 and so stands in the first row.
    // The first file has the old text, so the row shows which file the texts came from.
    last[1].text = "改過的問題";
    s.dir.writeDayFile("01-01-2000.sco", first);
    s.dir.writeDayFile("01-02-2000.sco", last);
    s.loadToday(day({0, 0}));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.rank(w, {"01-01-2000.sco", "01-02-2000.sco"});
        EXPECT_EQ(w.labQues(0)->text(), "改過的問題");
        EXPECT_EQ(w.txtCnt(0)->text(), "4");
    });
}

TEST(RankingWindow, ReturnHidesAndTheNextOpeningFindsListAndRowsAgain)
{
    RankingWindow s;
    s.dir.writeDayFile("01-01-2000.sco", day({3, 9}));
    s.loadToday(day({0, 0}));
    // Keeps the address of the window so that the second opening can be compared with it.
    frm10Score* first = nullptr;
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        first = &w;
        s.rank(w, {"01-01-2000.sco"});
        // Quitting hides the window without destroying it, and the list and rows live on in its
        // widgets.
        click(w.cmdQuit());
        EXPECT_FALSE(w.isVisible());
    });
    s.dir.writeDayFile("01-02-2000.sco", day({1, 1})); // saved meanwhile
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        EXPECT_EQ(&w, first) << "one window for the run";
        EXPECT_EQ(linesOf(w.lstS()), (QStringList{Header + " 1 筆", "01-01-2000.sco"}));
        EXPECT_EQ(shownTexts(w)[0], "問題 2");
        EXPECT_EQ(shownCounts(w)[0], "9");
        EXPECT_TRUE(w.fleFile()->names().contains("01-02-2000.sco")) << "the file list is read again";
        // Reading the folder again must not lose the selection, although a new name has joined the
        // list.
        EXPECT_EQ(w.fleFile()->selectedNames(), QStringList{"01-01-2000.sco"});
        // The window is modal over the tally window.
        EXPECT_TRUE(w.isModal());
    });
}

TEST(RankingWindow, UnreadableDaysAreNamedOnceAndTheOthersStillCount)
{
    RankingWindow s;
    s.dir.writeDayFile("01-01-2000.sco", day({5, 1, 1}));
    // Two records for a table of three questions. The whole day is left out, not only the question
    // it lacks.
    s.dir.writeDayFile("01-02-2000.sco", day({1, 1})); // too short
    // The counts of 100 would stand out in the sums if this day were still added.
    s.dir.writeDayFile("01-03-2000.sco", day({100, 100, 100}));
    s.dir.writeDayFile("01-04-2000.sco", day({2, 7, 1}));
    s.loadToday(day({0, 0, 0}));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.listDays(w, {"01-01-2000.sco", "01-02-2000.sco", "01-03-2000.sco", "01-04-2000.sco"});
        // The file must be there while the day is listed and gone before the click, so that the
        // failure comes from reading it.
        fs::remove(s.dir.report("01-03-2000.sco")); // gone since it was listed
        click(w.cmdCul());
        EXPECT_EQ(shownTexts(w).mid(0, 3), questions({2, 1, 3}));
        // From the first and last day: question 2 has 1 + 7 = 8, question 1 has 5 + 2 = 7 and
        // question 3 has 1 + 1 = 2.
        EXPECT_EQ(shownCounts(w).mid(0, 3), (QStringList{"8", "7", "2"}));
        // Both unreadable days share one message, so the operator is not stopped once for each of
        // them.
        ASSERT_EQ(s.prompts.messages().size(), 1);
        const QString message = s.prompts.messages()[0];
        EXPECT_TRUE(message.contains("01-02-2000.sco")) << message.toStdString();
        EXPECT_TRUE(message.contains("01-03-2000.sco")) << message.toStdString();
        EXPECT_FALSE(message.contains("01-04-2000.sco"));
        EXPECT_TRUE(w.isVisible());
    });
}

TEST(RankingWindow, ExportMenuWritesTheRankingAsShown)
{
    RankingWindow s;
    s.office.putWorkbook(s.dir.report(RankingWorkbook), MemoryWorkbook::withSheets(1, "排行"));
    s.office.putWorkbook(s.dir.report(RankingStarter), MemoryWorkbook::withSheets(1, "起始"));
    s.dir.writeDayFile("01-01-2000.sco", day({3, 9}));
    // Two workbooks and a text file; only the workbooks count for the archive name, which is why
    // it starts at 002.
    s.dir.writeBytes("Score/000.xls", "x");
    s.dir.writeBytes("Score/001.xls", "x");
    s.dir.writeBytes("Score/readme.txt", "x");
    s.loadToday(day({0, 0}));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.rank(w, {"01-01-2000.sco"});
        w.txtCnt(0)->setText("99"); // typed counts go out as they stand
        const ExcelMenu& m = w.excelMenu();
        EXPECT_EQ(m.mnuNewSheet->text(), "(&A)使用新的工作表");
        EXPECT_EQ(m.mnuOldSheet->text(), "(&S)使用上一次的工作表");
        EXPECT_EQ(m.mnuNewBook->text(), "(&Q)匯出報表.新增至新的活頁簿");

        s.choose(w, m.mnuOldSheet);
        MemoryWorkbook wb = s.workbook(s.dir.report(RankingWorkbook));
        ASSERT_EQ(wb.sheetNames(), QStringList{"排行1"});
        EXPECT_EQ(wb.sheets[0].text("A3"), "第一名");
        EXPECT_EQ(wb.sheets[0].text("B3"), "問題 2");
        // The typed "99" takes the place of the computed 9 and, being a number, arrives as one.
        EXPECT_EQ(wb.sheets[0].value("C3"), CellValue{99.0});
        EXPECT_EQ(wb.sheets[0].text("A14"), dateList({"01-01-2000.sco"}));
        // Makes sure that the comparison above did not succeed with two empty texts.
        EXPECT_FALSE(wb.sheets[0].text("A14").isEmpty());

        s.choose(w, m.mnuNewSheet);
        wb = s.workbook(s.dir.report(RankingWorkbook));
        ASSERT_EQ(wb.sheetNames().size(), 2);
        // The new sheet is the first of the two, so this reads the one just written.
        EXPECT_EQ(wb.sheets[0].text("B3"), "問題 2");

        // The archive name proposed counts the workbooks of Score; after the
        // copy the hidden list reads the folder again.
        s.prompts.inputs = {"舊的"};
        // The answer given here wins over the proposed name, and the archive is stored under it.
        s.choose(w, m.mnuNewBook);
        EXPECT_EQ(s.lastProposal(), "002");
        // The archive has the sheets as they were before this export, and the workbook itself
        // starts again from the starter.
        EXPECT_EQ(s.workbook(s.dir.root() / "Score" / "舊的.xls").sheetNames(), wb.sheetNames());
        EXPECT_EQ(s.workbook(s.dir.report(RankingWorkbook)).sheetNames(), QStringList{"起始1"});
        s.prompts.inputs = {""};
        s.choose(w, m.mnuNewBook);
        EXPECT_EQ(s.lastProposal(), "003");
        EXPECT_FALSE(w.File1()->isVisible());
    });
    // There were four exports chosen but three finished: the one with the empty answer ends
    // without a message.
    EXPECT_EQ(s.prompts.messages(), QStringList(3, DoneMessage));
    EXPECT_EQ(s.office.running, 0);
}
