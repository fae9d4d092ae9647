// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A write cut off at any byte by a file-size limit leaves the old file as it
// was and no new file beside it; a limit the bytes fit under lets it through.
#include "fault_fixture.h"
#include "core/atomic_file.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(AtomicFileFaults, CutOffAtAnyByteLeavesTheOldFile)
{
    TempProgramFolder dir;
    const fs::path target = dir.report("10-15-1999.sco");
    dir.writeDayFile("10-15-1999.sco", {1, 2, 3});
    const FileSnapshot before = snapshot(dir.root());
    const QByteArray bytes(5000, 'n');
    for (const rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(4096), rlim_t(4999), rlim_t(5000)}) {
        SCOPED_TRACE(limit);
        const auto seen = inChild([&] {
            if (!limitFileSize(limit))
                return QByteArray("no limit");
            const Failure failed = writeFileAtomically(target, bytes);
            return failed ? failed->message.toUtf8() : QByteArray("written");
        });
        ASSERT_TRUE(seen);
        if (*seen == "no limit")
            GTEST_SKIP() << "cannot set a file-size limit here";
        if (limit >= rlim_t(bytes.size())) {
            EXPECT_EQ(*seen, "written");
            EXPECT_EQ(readBytes(target), bytes);
        } else {
            EXPECT_TRUE(QString::fromUtf8(*seen).contains("磁碟可能已滿")) << seen->toStdString();
            EXPECT_EQ(snapshot(dir.root()), before) << "the old file, and nothing beside it";
        }
    }
}
