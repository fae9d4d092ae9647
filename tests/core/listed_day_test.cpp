// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/temp_program_folder.h"
#include "core/listed_day.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

// Whatever plain name the report folder's file list can show is a listed
// day of that folder; only a name that would leave the folder is refused.
TEST(ListedDay, PlainNamesOfTheReportFolderAndNothingOutside)
{
    TempProgramFolder dir;
    const QStringList plain{"10-15-1999.sco", " 10-15-1999.sco", "10-15-1999.sco ", "早:晚?.sco",
                            "CON.sco",        "a*b<c>|d\".sco",  "...sco"};
    for (const QString& name : plain) {
        const auto path = listedDayPath(dir.folder(), name);
        ASSERT_TRUE(path) << name.toStdString() << ": " << path.error().toStdString();
        EXPECT_EQ(*path, dir.report(name));
    }
    const QStringList outside{"",
                              ".",
                              "..",
                              "../Temp/10-15-1999.sco",
                              "sub/10-15-1999.sco",
                              "a\\b.sco",
                              QStringLiteral("a") + QChar(0) + "b.sco"};
    for (const QString& name : outside) {
        const auto path = listedDayPath(dir.folder(), name);
        ASSERT_FALSE(path) << name.toStdString();
        EXPECT_TRUE(path.error().contains(name)) << path.error().toStdString();
    }
}
