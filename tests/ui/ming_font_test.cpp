// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ui_units.h"

#include <gtest/gtest.h>

using namespace morrowby;

// The fonts ask for "新細明體" unless it is known to be missing and a
// substitute is known to be there: then for the first such substitute and
// the ones after it.
TEST(MingFont, AsksForTheFirstInstalledStandInOnlyWhereTheFaceIsMissing)
{
    const QStringList all = mingFamilies();
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.first(), MingFamily);
    const struct {
        QList<bool> installed;
        QStringList asked;
    } cases[] = {
        {{}, {MingFamily}},
        {{true, true, true, true, true}, {MingFamily}},
        {{false, false, false, false, false}, {MingFamily}},
        {{false, true, false, true, false}, all.mid(1)},
        {{false, false, false, true, true}, all.mid(3)},
        {{false, false, false, false, true}, all.mid(4)},
        {{false, true}, {MingFamily}}, // not an answer for every name
    };
    for (const auto& c : cases) {
        installFontSubstitution(c.installed);
        EXPECT_EQ(mingFont(9).families(), c.asked) << c.installed.size();
        EXPECT_EQ(mingFont(11.25, true).pointSizeF(), 11.25);
        EXPECT_TRUE(mingFont(11.25, true).bold());
    }
    installFontSubstitution();
    EXPECT_EQ(mingFont(9).families(), QStringList{MingFamily});
}
