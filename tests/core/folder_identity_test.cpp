// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A program folder's identity is made once and kept, moves with the folder,
// and nothing that stands at its name is ever replaced.
#include "core/folder_identity.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(FolderIdentity, IsMadeOnceKeptAndMovesWithTheFolder)
{
    TempProgramFolder a, b;
    const QString id = folderIdentity(a.folder());
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(folderIdentity(a.folder()), id);
    EXPECT_NE(folderIdentity(b.folder()), id);
    const fs::path moved = b.root() / "moved";
    fs::rename(a.root() / toPath(FolderIdentityFileName), moved);
    fs::create_directory(b.root() / "elsewhere");
    fs::rename(moved, b.root() / "elsewhere" / toPath(FolderIdentityFileName));
    EXPECT_EQ(folderIdentity(ProgramFolder{b.root() / "elsewhere"}), id);
}

TEST(FolderIdentity, WhatElseStandsAtItsNameIsLeftAlone)
{
    for (const QByteArray& junk : {QByteArray("not an identity\n"), QByteArray(4096, 'a')}) {
        TempProgramFolder d;
        d.writeBytes(toPath(FolderIdentityFileName), junk);
        EXPECT_TRUE(folderIdentity(d.folder()).isEmpty());
        EXPECT_EQ(readBytes(d.root() / toPath(FolderIdentityFileName)), junk);
    }
    TempProgramFolder d;
    fs::create_directory(d.root() / toPath(FolderIdentityFileName));
    EXPECT_TRUE(folderIdentity(d.folder()).isEmpty());
}
