// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Files are replaced only once their new content is complete: the bytes go
// to a new file beside the target, are flushed to disk, and only then is the
// new file renamed over the old one. A failure at any point leaves the old
// file byte for byte as it was. A link, a folder or a device at the target's
// name, and a read-only file, are refused before anything is written. Many
// files at once: bulk_write.h.
#include "core/program_folder.h"
#include "core/result.h"

#include <QByteArray>

namespace morrowby {

Failure writeFileAtomically(const fs::path& target, const QByteArray& bytes);

// A whole-file copy that replaces the target the same way.
Failure copyFileAtomically(const fs::path& source, const fs::path& target);

Result<QByteArray> readWholeFile(const fs::path& path);

} // namespace morrowby
