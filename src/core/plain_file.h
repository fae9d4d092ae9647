// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The files of the report folder are used only as the plain files they are.
// A symbolic link there is refused wherever a file is read, written or copied,
// with a message (the folder itself may be a link): written through, a link
// would put a day outside the folder, a dangling one would make a save create
// a file elsewhere, and a rename would replace it by a plain file.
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

// A regular file open for reading, closed when it goes. Opening never waits
// on a pipe or a device: anything but a regular file is refused with a
// message, and so is a link at its name unless `followLinks`.
class ReadableFile {
public:
    ReadableFile() = default;
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    Failure open(const char* name, bool followLinks);
    int fd() const { return fd_; }
    qint64 size() const { return size_; }

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

// Reads a regular file whole, following a link at its name or not; a file
// larger than `maxBytes` is refused.
Failure readRegularFile(const char* path, qint64 maxBytes, bool followLinks, QByteArray& bytes);

// Reads a regular file whole without following a link at its name and without
// waiting on a pipe or a device; a file larger than `maxBytes` is refused.
Result<QByteArray> readPlainFile(const fs::path& path, qint64 maxBytes);
// The same into `bytes`, whose capacity is reused from call to call (the
// ranking reads thousands of files); on failure `bytes` is unspecified.
Failure readPlainFile(const fs::path& path, qint64 maxBytes, QByteArray& bytes);
Failure readPlainFile(const char* path, qint64 maxBytes, QByteArray& bytes);

} // namespace morrowby
