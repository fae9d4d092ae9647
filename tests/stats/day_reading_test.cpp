// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ranking and the report read the first QuesCount records of each listed
// day and nothing after them; a day with a count beyond what any help desk
// counts is left out by name, and no sum turns negative.
#include "stats_window_fixture.h"

#include "reports/report_export.h"

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Three good records, then a record whose text has a Big5 lead byte without
// its trail byte: not a character in any encoding a day file may use.
const QByteArray BadAfterThree = "\"1\",\"a\",2\r\n\"2\",\"b\",9\r\n\"3\",\"c\",4\r\n\"4\",\"d\xA4\",1\r\n";

struct DayReading : StatsSession {
    DayReading() { office.putWorkbook(dir.report(ReportWorkbook), MemoryWorkbook::withSheets(1, "報表")); }
};

QStringList shownCounts(const frm10Score& w)
{
    QStringList out;
    for (int k = 0; k < 3; ++k)
        out << w.txtCnt(k)->text();
    return out;
}

} // namespace

TEST(DayReading, ABadByteAfterTheQuestionsLeavesTheDayInTheRankingAndTheReport)
{
    DayReading s;
    s.dir.writeDayFile("01-01-2000.sco", day({1, 1, 1}));
    s.dir.writeBytes("Report/01-02-2000.sco", BadAfterThree);
    s.loadToday(day({0, 0, 0}));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.listDays(w, {"01-01-2000.sco", "01-02-2000.sco"});
        click(w.cmdCul());
        EXPECT_EQ(shownCounts(w), (QStringList{"10", "5", "3"}));
        EXPECT_EQ(w.labQues(0)->text(), "b") << "the texts of the last listed day";
    });
    EXPECT_TRUE(s.prompts.messages().isEmpty()) << s.prompts.messages().join('\n').toStdString();

    // The report: the day's column and the texts of the last listed day.
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        s.listDays(w, {"01-01-2000.sco", "01-02-2000.sco"});
        click(w.cmdCul());
        s.choose(w, w.excelMenu().mnuOldSheet);
    });
    const MemoryWorkbook wb = s.workbook(s.dir.report(ReportWorkbook));
    ASSERT_EQ(wb.sheets.size(), 1u);
    const MemorySheet& sheet = wb.sheets[0];
    EXPECT_EQ(sheet.text("A3"), "a");
    EXPECT_EQ(sheet.text("A5"), "c");
    EXPECT_EQ(sheet.value("C3"), CellValue{2.0});
    EXPECT_EQ(sheet.value("C5"), CellValue{4.0});
    EXPECT_EQ(sheet.value("C7"), CellValue{15.0}) << "the day's total";
    EXPECT_EQ(s.prompts.messages(), QStringList{DoneMessage});
}

TEST(DayReading, CountsBeyondTheLimitLeaveTheirDaysOutByNameAndNoSumOverflows)
{
    DayReading s;
    for (const char* name : {"01-01-2000.sco", "01-02-2000.sco"})
        s.dir.writeBytes(fs::path("Report") / name,
                         "\"1\",\"a\",9000000000000000000\r\n\"2\",\"b\",1\r\n\"3\",\"c\",1\r\n");
    s.dir.writeDayFile("01-03-2000.sco", day({3, 2, 1}));
    s.loadToday(day({0, 0, 0}));
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        s.listDays(w, {"01-01-2000.sco", "01-02-2000.sco", "01-03-2000.sco"});
        click(w.cmdCul());
        EXPECT_EQ(shownCounts(w), (QStringList{"3", "2", "1"}));
        EXPECT_EQ(w.labQues(0)->text(), "問題 1");
    });
    ASSERT_EQ(s.prompts.messages().size(), 1);
    const QString message = s.prompts.messages().front();
    for (const char* name : {"01-01-2000.sco 第 1 行", "01-02-2000.sco 第 1 行", "9000000000000000000"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(name))) << message.toStdString();
}
