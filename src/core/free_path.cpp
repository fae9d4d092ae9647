// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/free_path.h"

namespace morrowby {

// Tries the wanted name, then numbered ones from 2 up, until neither the disk nor alsoTaken claims
// one. Nothing is created, so the name is free only as of the check.
fs::path freePath(const fs::path& wanted, const std::function<bool(const fs::path&)>& alsoTaken)
{
    const auto taken = [&](const fs::path& p) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(p, ec)) || (alsoTaken && alsoTaken(p));
    };
    if (!taken(wanted))
        return wanted;
    const QString stem = toQString(wanted.stem());
    const fs::path extension = wanted.extension();
    for (int n = 2;; ++n) {
        // Only the last extension moves behind the number: "a.tar.gz" becomes "a.tar-2.gz".
        fs::path next = wanted.parent_path() / toPath(stem + u'-' + QString::number(n));
        next += extension;
        if (!taken(next))
            return next;
    }
}

} // namespace morrowby
