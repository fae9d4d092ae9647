// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The files of the report folder are used only as the plain files they are.
// A symbolic link there is refused wherever a file is read, written or copied,
// with a message (the folder itself may be a link): written through, a link
// would put a day outside the folder, a dangling one would make a save create
// a file elsewhere, and a rename would replace it by a plain file.
#include "core/native_file.h"
#include "core/program_folder.h"
#include "core/result.h"

#include <QByteArray>

namespace morrowby {

// The message for a link at `path`.
QString linkRefusal(const fs::path& path);
// An error when the last part of `path` is a symbolic link (even a dangling one).
Failure refuseLink(const fs::path& path);

// What a write refuses before it touches anything: a link, a folder or a
// device in the way, a file the operator made read-only. A missing file is
// fine. `mode`, when given, receives the permissions of the file there (0 for none).
Failure checkReplaceable(const fs::path& target, unsigned* mode = nullptr);

// The messages of a read that failed, naming `path`: at the opening (a link
// refused unless `links` follows), at a read, or a file beyond its bound
// (`size` when known, else -1).
Error openingError(const fs::path& path, NativeError e, Links links);
Error readingError(const fs::path& path, NativeError e);
Error tooLargeError(const fs::path& path, qint64 size);

// Opens a regular file for reading with the messages of the report folder.
// Opening never waits on a pipe or a device: anything but a regular file is
// refused with a message, and so is a link at its name unless `links` follows.
Failure openRegularFile(NativeFile& file, const fs::path& path, Links links);

// Reads a regular file whole, following a link at its name or not; a file
// larger than `maxBytes` is refused.
Failure readRegularFile(const fs::path& path, qint64 maxBytes, Links links, QByteArray& bytes);

// Reads a regular file whole without following a link at its name and without
// waiting on a pipe or a device; a file larger than `maxBytes` is refused.
Result<QByteArray> readPlainFile(const fs::path& path, qint64 maxBytes);
// The same into `bytes`, whose capacity is reused from call to call (the
// ranking reads thousands of files); on failure `bytes` is unspecified.
Failure readPlainFile(const fs::path& path, qint64 maxBytes, QByteArray& bytes);

} // namespace morrowby
