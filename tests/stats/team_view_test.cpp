// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which desks 全部 reads: one folder reached under two names is read once.
#include "stats/team_view.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace morrowby::test {
namespace {

// The second desk's path is a symlink to the first desk's root, so the two paths differ as text
// and only resolving them shows that they are one folder.
TEST(TeamView, AFolderUnderTwoNamesIsReadOnce)
{
    TempProgramFolder here, desk;
    desk.writeDayFile("sample.tx_", {0, 0});
    desk.writeDayFile("10-14-1999.sco", {1, 2});
    fs::create_directory_symlink(desk.root(), here.root() / "alias");
    TeamView team(here.folder());
    team.setDesks({{QStringLiteral("甲"), desk.root()}, {QStringLiteral("乙"), here.root() / "alias"}});
    EXPECT_EQ(team.choices(), (QStringList{"本機", "甲", "乙", "全部"}));
    // An index into the choices checked above: 0 is 本機, 1 and 2 are the desks, 3 is 全部.
    const int all = 3;
    const auto survey
        = surveySources(team.sourcesOf(all), std::make_shared<DayFileAccess>(), std::make_shared<ReadProgress>());
    const SourceListing listing = team.listing(all, survey, {QStringLiteral("問題 1"), QStringLiteral("問題 2")});
    // 本機 and 甲 remain. 乙 is dropped as the later name of the same folder, and the message must say
    // so, or its counts would seem to be missing.
    ASSERT_EQ(listing.sources.size(), 2u);
    EXPECT_EQ(listing.sources[1].name, "甲");
    EXPECT_TRUE(listing.message.contains(QStringLiteral("「乙」的資料夾和「甲」是同一個資料夾")))
        << listing.message.toStdString();
    EXPECT_EQ(listing.days, QStringList{"10-14-1999.sco"});
}

} // namespace
} // namespace morrowby::test
