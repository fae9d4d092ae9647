// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The operating system's files, behind one seam: opening, reading, writing,
// flushing, renaming and asking what stands at a name. Everything above it
// works with fs::path and error codes from <cerrno>; one file per system
// implements it (native_file_posix.cpp). Tests may watch and fail the steps
// that make data durable (see NativeStep).
#include "core/program_folder.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <functional>

namespace morrowby {

// An error code beside the system's: something other than a regular file
// (a folder, a pipe, a device, a socket) stands where a file was wanted.
inline constexpr int NotRegularFileError = 0x10001;

// The failure of one step: a code from <cerrno> (or NotRegularFileError),
// 0 for none.
struct NativeError {
    int code = 0;
    explicit operator bool() const { return code != 0; }
    // The cause in words an operator can act on, without the path.
    QString text() const;
};

enum class FileKind { Missing, Regular, Folder, Link, Other };

// What stands at a name: its kind, which file it is, how long, when last
// written, and its permission bits.
struct NativeStatus {
    FileKind kind = FileKind::Missing;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0;
    unsigned permissions = 0; // the low twelve bits of the mode
    bool ownerWritable() const { return (permissions & 0200) != 0; }
};

enum class Links { Refuse, Follow };

// A path in the system's own form, as fs::path::native() holds it (bytes
// here, UTF-16 on Windows), for readers of thousands of files that cannot
// afford an fs::path per name.
using NativePath = fs::path::string_type;
using NativePathChar = fs::path::value_type;
// A file name as a part of a NativePath, encoded as toPath encodes it.
NativePath nativeName(const QString& name);

// The entry at `path`; a link is described as a link unless `links` follows
// it. A missing entry gives kind Missing and ENOENT.
NativeError nativeStatus(const fs::path& path, NativeStatus& status, Links links = Links::Refuse);
// The same without building a path (the team view asks for thousands).
NativeError nativeStatus(const NativePathChar* path, NativeStatus& status, Links links = Links::Refuse);

// An open file, closed when it goes.
class NativeFile {
public:
    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    // A regular file for reading. Opening never waits on a pipe or a device:
    // anything but a regular file gives NotRegularFileError, and a link at
    // the name ELOOP unless `links` follows it.
    NativeError openForReading(const fs::path& path, Links links = Links::Refuse);
    // The same for readers of many small files, in one call less: nothing is
    // asked about the name before it is read. Opening still never waits, and
    // readOnceAt then refuses a pipe (ESPIPE) and a folder (EISDIR) by
    // itself; status() tells what stands there when it matters. size() is 0
    // and path() empty (building a path costs more than the read).
    NativeError openForQuickReading(const NativePathChar* path, Links links = Links::Refuse);
    // A new file for writing; EEXIST when anything stands at the name.
    // `permissions` 0 gives the default mode of new files.
    NativeError createExclusive(const fs::path& path, unsigned permissions = 0);
    // A file for appending, created when missing; a link at the name is
    // refused unless followed, and anything but a regular file is refused
    // without waiting on it.
    NativeError openForAppend(const fs::path& path, Links links = Links::Refuse);
    // A folder, to flush it or its file system later.
    NativeError openFolder(const fs::path& path);

    bool isOpen() const { return handle_ >= 0; }
    const fs::path& path() const { return path_; }
    // The size when opened for reading or appending.
    qint64 size() const { return size_; }

    // Up to `size` bytes from the current position; `got` 0 at the end.
    NativeError read(char* data, qint64 size, qint64& got);
    // Up to `size` bytes from `offset`, reading on until `size` or the end.
    NativeError readAt(qint64 offset, char* data, qint64 size, qint64& got);
    // One read of up to `size` bytes at `offset`: fewer only at the end of
    // the file (or of what a file system hands over at once).
    NativeError readOnceAt(qint64 offset, char* data, qint64 size, qint64& got);
    // Every byte, or an error (ENOSPC when the disk takes no more).
    NativeError write(QByteArrayView bytes);
    NativeError truncate(qint64 size);
    // The file's data on disk (not necessarily its times).
    NativeError flushData();
    // Every file of this folder's file system on disk; ENOSYS where the
    // system has no such flush.
    NativeError flushFileSystem();
    NativeError status(NativeStatus& status) const;
    // The entry `name` of this open folder (openFolder), without walking the
    // folder's own path again.
    NativeError statusOf(const NativePathChar* name, NativeStatus& status, Links links = Links::Refuse) const;
    NativeError close();

private:
    // After an open: the file's size when it is a regular file; anything
    // else is closed again with NotRegularFileError.
    NativeError keepRegular();

    int handle_ = -1;
    qint64 size_ = 0;
    fs::path path_;
};

// Renames `from` over `to` in one step: `to` is the old or the new file,
// never neither.
NativeError replaceFile(const fs::path& from, const fs::path& to);
NativeError removeFile(const fs::path& path);
// Makes the creations, renames and removals in `folder` durable. A file
// system that cannot flush a folder counts as done.
NativeError flushFolder(const fs::path& folder);
// Whether this program may write the file at `path` (and, for a folder,
// create files in it), by the system's own rules.
bool mayWrite(const fs::path& path);

// The steps that make data durable, as tests see them.
enum class NativeStep { FlushData, FlushFileSystem, Replace, FlushFolder, Create, Write, Remove };
// Called before each such step with the path it concerns (for Replace, the
// target). A nonzero code returned fails the step with that code. Only for
// tests; set it while no other thread writes files.
using NativeWatcher = std::function<int(NativeStep step, const fs::path& path)>;
void setNativeWatcher(NativeWatcher watcher);

} // namespace morrowby
