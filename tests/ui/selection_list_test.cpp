// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/selection_list.h"

#include <gtest/gtest.h>

using namespace morrowby;

// The header is present even with no names, and reading back drops the first line whatever it
// says, so a lone status line yields no days.
TEST(SelectionList, HeaderCountsTheNamesAndOnlyLaterLinesAreDays)
{
    EXPECT_EQ(selectionLines({"a.sco", "b.sco", "c.sco"}),
              (QStringList{"準備計算以下的檔案   共有: 3 筆", "a.sco", "b.sco", "c.sco"}));
    EXPECT_EQ(selectionLines({}), QStringList{"準備計算以下的檔案   共有: 0 筆"});
    EXPECT_EQ(listedDays({"狀態欄"}), QStringList{});
    EXPECT_EQ(listedDays({"header", "x.sco"}), QStringList{"x.sco"});
}
