// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Everything below a folder, byte for byte: every entry's path, kind,
// permissions, modification time and content, so that a test sees that
// another desk's folder was only read.
#include "core/program_folder.h"

#include <QByteArray>
#include <QFile>
#include <map>
#include <string>
#include <sys/stat.h>

namespace morrowby::test {

struct EntrySnapshot {
    unsigned mode = 0;
    long long modifiedNs = 0;
    QByteArray bytes; // regular files only
    bool operator==(const EntrySnapshot&) const = default;
};

using FolderSnapshot = std::map<std::string, EntrySnapshot>;

inline FolderSnapshot snapshotFolder(const fs::path& root)
{
    FolderSnapshot out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0)
            continue;
        EntrySnapshot e{unsigned(st.st_mode), (long long)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec, {}};
        if (S_ISREG(st.st_mode)) {
            QFile file(toQString(it->path()));
            if (file.open(QIODevice::ReadOnly))
                e.bytes = file.readAll();
        }
        out[fs::relative(it->path(), root).native()] = e;
    }
    return out;
}

} // namespace morrowby::test
