// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A tmpfs mounted over a folder by a test, unmounted before the folder goes.
#include <filesystem>
#include <sys/mount.h>

namespace morrowby::test {

struct SmallDisk {
    std::filesystem::path at; // where the test mounted it; empty while none is
    ~SmallDisk()
    {
        if (!at.empty())
            umount2(at.c_str(), MNT_DETACH);
    }
};

} // namespace morrowby::test
