// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a file on disk is now (which file, how long, when last written), so
// that a save notices when another program changed or replaced the file since
// it was read or written here.
#include "core/native_file.h"
#include "core/program_folder.h"

#include <QtGlobal>

namespace morrowby {

struct FileStamp {
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`, not following a link there; a missing
// file gives the empty stamp.
FileStamp fileStamp(const fs::path& path);
FileStamp fileStamp(const NativePathChar* path); // the same without building a path

} // namespace morrowby
