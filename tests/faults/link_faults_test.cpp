// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Links inside the report folder are refused with a message wherever a day
// file is read or written; nothing is written through a link, and a dangling
// link named as today's file never makes a file appear outside the folder.
#include "fault_fixture.h"
#include "core/listed_day.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

const char* const Today = "10-15-1999.sco";

} // namespace

TEST(LinkFaults, ADayFileThatIsALinkIsRefusedAtTheLoadAndTheSave)
{
    TallyDay t;
    t.loadAndCount();
    const fs::path outside = t.dir.root() / "outside.sco";
    t.dir.writeDayFile("../outside.sco", std::vector<double>{9, 9, 9}, 51);
    const QByteArray outsideBytes = readBytes(outside);

    // Today's file replaced by a link after the load: the save refuses it.
    fs::remove(t.dir.report(Today));
    fs::create_symlink(outside, t.dir.report(Today));
    t.click(t.window.Command(2));
    ASSERT_FALSE(t.prompts.messages().isEmpty());
    EXPECT_TRUE(t.prompts.messages().last().contains("連結")) << t.prompts.messages().last().toStdString();
    EXPECT_EQ(readBytes(outside), outsideBytes) << "nothing written through the link";
    EXPECT_TRUE(fs::is_symlink(t.dir.report(Today)));
    EXPECT_EQ(t.countsInMemory(), TallyDay::expectedCounts());

    // The load refuses it too, and the table stays as it was.
    const int shown = int(t.prompts.messages().size());
    t.window.mnuToday()->trigger();
    ASSERT_EQ(int(t.prompts.messages().size()), shown + 1);
    EXPECT_TRUE(t.prompts.messages().last().contains("連結"));
    EXPECT_EQ(t.countsInMemory(), TallyDay::expectedCounts());

    // So do the ranking and the report, which read days by name.
    EXPECT_FALSE(listedDayPath(t.dir.folder(), Today));
    EXPECT_TRUE(listedDayPath(t.dir.folder(), "10-14-1999.sco"));
}

TEST(LinkFaults, ADanglingLinkNamedAsTodayCreatesNoFileOutside)
{
    TallyDay t;
    t.dir.writeDayFile("sample.tx_", std::vector<double>(51, 0.0));
    const fs::path outside = t.dir.root() / "elsewhere.sco";
    fs::create_symlink(outside, t.dir.report(Today));
    t.window.show();
    t.window.mnuToday()->trigger();
    ASSERT_FALSE(t.prompts.messages().isEmpty()) << "the load says why it did not start the day";
    EXPECT_TRUE(t.prompts.messages().last().contains("連結"));
    EXPECT_FALSE(t.window.Command(2)->isEnabled()) << "nothing loaded, nothing to save";
    EXPECT_FALSE(fs::exists(outside));
}
