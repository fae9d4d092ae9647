// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/atomic_file.h"

#include "core/bulk_write.h"
#include "core/plain_file.h"

namespace morrowby {

Failure writeFileAtomically(const fs::path& target, const QByteArray& bytes)
{
    BulkReplace write;
    if (auto failed = write.add(target, bytes))
        return failed;
    if (auto failed = write.flush())
        return failed;
    return write.commit();
}

Result<QByteArray> readWholeFile(const fs::path& path)
{
    // Workbooks and the help text: far below this, which only keeps a file
    // gone wild from taking all memory.
    constexpr qint64 WholeFileLimit = qint64(1) << 30;
    QByteArray bytes;
    if (auto failed = readRegularFile(path, WholeFileLimit, Links::Follow, bytes))
        return *failed;
    return bytes;
}

Failure copyFileAtomically(const fs::path& source, const fs::path& target)
{
    auto bytes = readWholeFile(source);
    if (!bytes)
        return Error{bytes.error()};
    return writeFileAtomically(target, *bytes);
}

} // namespace morrowby
