// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The statistics windows for a screen reader and without a mouse: ranked
// rows named by their rank, named lists, and the day list's menu on the
// menu key.
#include "stats_window_fixture.h"

#include <QApplication>
#include <QRadioButton>

using namespace morrowby;
using namespace morrowby::test;

TEST(AccessibleStatistics, TopTenRowsCarryTheirRank)
{
    StatsSession s;
    s.loadToday(numberedRecords(12, {0, 0, 4}));
    s.inWindow<frmScore>(6, [](frmScore& w) {
        EXPECT_EQ(w.txtCnt(0)->accessibleName(), "第一名 次數");
        EXPECT_EQ(w.labQues(0)->accessibleName(), "第一名 問題：問題 3");
        EXPECT_EQ(w.txtCnt(9)->accessibleName(), "第十名 次數");
        EXPECT_EQ(w.labQues(9)->accessibleName(), "第十名 問題：" + w.labQues(9)->text());
    });
}

TEST(AccessibleStatistics, RankingListsAreNamedAndTheMenuKeyListsTheDays)
{
    StatsSession s;
    s.writeThreeDays();
    s.loadToday(numberedRecords(12));
    s.inWindow<frm10Score>(8, [](frm10Score& w) {
        EXPECT_EQ(w.fleFile()->accessibleName(), "日期清單");
        EXPECT_EQ(w.lstS()->accessibleName(), "統計清單");
        EXPECT_EQ(w.labQues(0)->accessibleName(), "第一名 問題") << "nothing computed yet";

        // Keys only: the second day made current and selected, the menu key, A.
        w.fleFile()->setFocus();
        w.fleFile()->setCurrentRow(1);
        w.fleFile()->item(1)->setSelected(true);
        QTest::keyClick(w.fleFile(), Qt::Key_Menu);
        ASSERT_TRUE(w.mnuSel()->isVisible());
        QTest::keyClick(w.mnuSel(), Qt::Key_A);
        EXPECT_FALSE(w.mnuSel()->isVisible());
        EXPECT_EQ(linesOf(w.lstS()), (QStringList{"準備計算以下的檔案   共有: 1 筆", ThreeDays[1]}));
        QTest::keyClick(w.fleFile(), Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(w.mnuSel()->isVisible()) << "Shift+F10 as well";
        w.mnuSel()->hide();

        click(w.cmdCul());
        EXPECT_EQ(w.labQues(0)->accessibleName(), "第一名 問題：問題 2");
        EXPECT_EQ(w.txtCnt(0)->accessibleName(), "第一名 次數");
    });
    s.inWindow<frmFormat>(10, [](frmFormat& w) {
        EXPECT_EQ(w.fleFile()->accessibleName(), "日期清單");
        EXPECT_EQ(w.lstS()->accessibleName(), "統計清單");
        EXPECT_EQ(w.Image1()->accessibleName(), "輸出預覽：格式一");
        QTest::mouseClick(w.optFormat(1), Qt::LeftButton, {}, QPoint(8, w.optFormat(1)->height() / 2));
        EXPECT_EQ(w.Image1()->accessibleName(), "輸出預覽：格式二");
    });
}
