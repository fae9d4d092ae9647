// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "匯入Excel" clicked in the tally window: the counts on screen reach today's
// sheet, with a busy cursor that gives way to the messages.
#include "reports/daily_log_export.h"
#include "reports/memory_spreadsheet.h"
#include "support/program_folder_fixture.h"
#include "tally/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace morrowby {
namespace {

// Clicks counts into a real tally window, exports them with command 7 into a workbook held in
// memory, and reads that workbook back. The office factory and the workbook have to be in place
// before the click. The sheet is then compared with the clicks, and the cursor is looked at both
// during the message and after it.
TEST(DailyLogWindow, Command7WritesTheCountsOnScreen)
{
    test::TestSession s;
    MemoryOffice office;
    frmMain window{s.context};
    s.context.office = office.factory();
    office.putWorkbook(s.dir.report(DailyLogFileName), MemoryWorkbook::withSheets(3, "10-0"));

    s.dir.writeDayFile("sample.tx_", std::vector<double>(12, 0.0));
    window.mnuToday()->trigger();
    // Two clicks on the second row and one on the fifth give counts of 2 and 1, and 3 together.
    QTest::mouseClick(window.cmdAdd(1), Qt::LeftButton);
    QTest::mouseClick(window.cmdAdd(1), Qt::LeftButton);
    QTest::mouseClick(window.cmdAdd(4), Qt::LeftButton);

    std::vector<Qt::CursorShape> cursors;
    // Runs while the message is up. A busy cursor still set then would be recorded in place of the
    // arrow, and a second message would add a second entry.
    s.prompts.onMessage = [&](const QString&) {
        cursors.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
    };
    ASSERT_TRUE(window.Command(7)->isEnabled());
    QTest::mouseClick(window.Command(7), Qt::LeftButton);

    EXPECT_EQ(s.prompts.messages(), QStringList{DoneMessage});
    EXPECT_EQ(cursors, std::vector<Qt::CursorShape>{Qt::ArrowCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const auto log = office.readWorkbook(s.dir.report(DailyLogFileName));
    ASSERT_TRUE(log);
    // The new day's sheet is expected in front of those the workbook had.
    EXPECT_EQ(log->sheetNames().front(), "10-15-1999");
    const MemorySheet& today = log->sheets.front();
    // Question 2 stands in row 4 and question 5 in row 7; C16 holds their sum, 2 + 1.
    EXPECT_EQ(today.value("C4"), CellValue{2.0});
    EXPECT_EQ(today.value("C7"), CellValue{1.0});
    EXPECT_EQ(today.value("C16"), CellValue{3.0});
    EXPECT_EQ(office.running, 0);
}

} // namespace
} // namespace morrowby
