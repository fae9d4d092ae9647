// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_error_text.h"
#include "core/native_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#if defined(__APPLE__)
// macOS has no fdatasync; fsync flushes the data and the size as well.
#define fdatasync fsync
#endif

namespace morrowby {

namespace {

// Carries out the file operations with POSIX calls and hands back errno as the error code. A
// NativeFile owns one descriptor: opening another file closes the earlier one, reads and writes go
// through the descriptor, and the destructor closes it. The steps named in NativeStep first ask
// the one watcher kept here for the whole process, and a nonzero answer is returned in place of
// making the system call.
NativeWatcher& watcher()
{
    static NativeWatcher w;
    return w;
}

// The code a test's watcher gives this step, 0 to let it run.
int watched(NativeStep step, const fs::path& path)
{
    const NativeWatcher& w = watcher();
    // Calling an empty std::function would throw, so it is tested first.
    return w ? w(step, path) : 0;
}

// Call this directly after the failed call: any cleanup in between may overwrite errno.
NativeError lastError()
{
    return NativeError{errno};
}

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    // Seen only when the query did not follow links; otherwise the target's kind is reported.
    if (S_ISLNK(mode))
        return FileKind::Link;
    return FileKind::Other;
}

void fill(const struct stat& st, NativeStatus& status)
{
    status.kind = kindOf(st.st_mode);
    status.device = quint64(st.st_dev);
    status.inode = quint64(st.st_ino);
    status.size = qint64(st.st_size);
#if defined(__APPLE__)
    status.modifiedNs = qint64(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020.
    status.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    // Drops the file type bits: a mode of 0100644 is kept as 0644.
    status.permissions = unsigned(st.st_mode & 07777);
}

// The mode a new file gets: 0666 less the umask, read once.
mode_t defaultMode()
{
    static const mode_t mode = [] {
        // The umask can only be read by setting it, so it is put back at once. It belongs to the
        // whole process, and doing this a single time keeps the moment with a foreign mask from
        // recurring. A mask of 022 gives 0644.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

} // namespace

QString NativeError::text() const
{
    return fileErrorReason(code);
}

NativePath nativeName(const QString& name)
{
    return name.toUtf8().toStdString();
}

NativeError nativeStatus(const fs::path& path, NativeStatus& status, Links links)
{
    return nativeStatus(path.c_str(), status, links);
}

NativeError nativeStatus(const NativePathChar* path, NativeStatus& status, Links links)
{
    // Cleared first, so any failure leaves kind Missing; only the code tells ENOENT from, say,
    // EACCES.
    status = {};
    struct stat st {};
    const int rc = links == Links::Follow ? ::stat(path, &st) : ::lstat(path, &st);
    if (rc != 0)
        return lastError();
    fill(st, status);
    return {};
}

NativeFile::~NativeFile()
{
    close();
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
NativeFile::NativeFile(NativeFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_), path_(std::move(other.path_))
{
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    // Without this test, moving a file onto itself would close it.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, -1);
        size_ = other.size_;
        path_ = std::move(other.path_);
    }
    return *this;
}

NativeError NativeFile::openForReading(const fs::path& path, Links links)
{
    close();
    path_ = path;
    // O_NONBLOCK keeps the open from waiting for a writer when a pipe stands at the name;
    // keepRegular then turns the pipe away.
    handle_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Follow ? 0 : O_NOFOLLOW));
    return keepRegular();
}

// Must follow the open directly, because a failed open is reported from errno here. It asks the
// descriptor rather than the name, so the file checked is the one used later, even if the name is
// replaced meanwhile.
NativeError NativeFile::keepRegular()
{
    if (handle_ < 0)
        return lastError();
    struct stat st {};
    if (::fstat(handle_, &st) != 0) {
        // Taken before close, which may set errno itself.
        const NativeError e = lastError();
        close();
        return e;
    }
    if (!S_ISREG(st.st_mode)) {
        close();
        return NativeError{NotRegularFileError};
    }
    size_ = qint64(st.st_size);
    return {};
}

NativeError NativeFile::openForQuickReading(const NativePathChar* path, Links links)
{
    close();
    path_.clear();
    size_ = 0;
    handle_ = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Follow ? 0 : O_NOFOLLOW));
    return handle_ < 0 ? lastError() : NativeError{};
}

NativeError NativeFile::createExclusive(const fs::path& path, unsigned permissions)
{
    close();
    path_ = path;
    // Asked before the open, so an injected failure leaves no file behind.
    if (const int injected = watched(NativeStep::Create, path))
        return NativeError{injected};
    handle_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (handle_ < 0)
        return lastError();
    // The umask cuts the mode given to open, so other permissions are set afterwards, exactly as
    // asked. Where that is refused, the file keeps the default mode and the creation still counts
    // as done.
    if (permissions != 0 && permissions != defaultMode())
        (void)::fchmod(handle_, mode_t(permissions));
    size_ = 0;
    return {};
}

NativeError NativeFile::openForAppend(const fs::path& path, Links links)
{
    close();
    path_ = path;
    // Non-blocking, so that a pipe in its place cannot stop the program.
    handle_ = ::open(path.c_str(),
                     O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | (links == Links::Follow ? 0 : O_NOFOLLOW),
                     0644);
    return keepRegular();
}

NativeError NativeFile::openFolder(const fs::path& path)
{
    close();
    path_ = path;
    handle_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return handle_ < 0 ? lastError() : NativeError{};
}

NativeError NativeFile::statusOf(const NativePathChar* name, NativeStatus& status, Links links) const
{
    status = {};
    struct stat st {};
    if (::fstatat(handle_, name, &st, links == Links::Follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return lastError();
    fill(st, status);
    return {};
}

// One read call, repeated while a signal interrupts it; `got` is what it read.
template <typename Read>
NativeError readOnce(Read read, qint64& got)
{
    for (;;) {
        const ssize_t n = read();
        if (n < 0 && errno == EINTR)
            continue;
        // An error gives 0 as well, so only the returned code tells it from the end of the file.
        got = n < 0 ? 0 : qint64(n);
        return n < 0 ? lastError() : NativeError{};
    }
}

NativeError NativeFile::read(char* data, qint64 size, qint64& got)
{
    return readOnce([&] { return ::read(handle_, data, size_t(size)); }, got);
}

NativeError NativeFile::readAt(qint64 offset, char* data, qint64 size, qint64& got)
{
    // Adds up partial reads: for 100 bytes, a read of 60 is followed by one for 40 at offset + 60.
    // After an error, got still counts the bytes read before it. pread leaves the position used by
    // read() alone.
    got = 0;
    while (got < size) {
        qint64 n = 0;
        if (const NativeError e
            = readOnce([&] { return ::pread(handle_, data + got, size_t(size - got), off_t(offset + got)); }, n))
            return e;
        // The end of the file is no error; the caller sees it as got below size.
        if (n == 0)
            break;
        got += n;
    }
    return {};
}

NativeError NativeFile::readOnceAt(qint64 offset, char* data, qint64 size, qint64& got)
{
    return readOnce([&] { return ::pread(handle_, data, size_t(size), off_t(offset)); }, got);
}

NativeError NativeFile::write(QByteArrayView bytes)
{
    if (const int injected = watched(NativeStep::Write, path_))
        return NativeError{injected};
    qsizetype done = 0;
    // The system may take fewer bytes than offered: if 4 of 10 go out, the next call starts at
    // byte 4. An error midway leaves the earlier bytes in the file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(handle_, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        // Going on without progress could loop forever, so this counts as a full disk.
        if (n == 0)
            return NativeError{ENOSPC};
        done += qsizetype(n);
    }
    return {};
}

NativeError NativeFile::truncate(qint64 size)
{
    return ::ftruncate(handle_, off_t(size)) == 0 ? NativeError{} : lastError();
}

NativeError NativeFile::flushData()
{
    if (const int injected = watched(NativeStep::FlushData, path_))
        return NativeError{injected};
    return ::fdatasync(handle_) == 0 ? NativeError{} : lastError();
}

NativeError NativeFile::flushFileSystem()
{
#ifdef __linux__
    if (const int injected = watched(NativeStep::FlushFileSystem, path_))
        return NativeError{injected};
    return ::syncfs(handle_) == 0 ? NativeError{} : lastError();
#else
    return NativeError{ENOSYS};
#endif
}

NativeError NativeFile::status(NativeStatus& status) const
{
    status = {};
    struct stat st {};
    if (::fstat(handle_, &st) != 0)
        return lastError();
    fill(st, status);
    return {};
}

NativeError NativeFile::close()
{
    if (handle_ < 0)
        return {};
    // The handle is forgotten whatever close returns; a second close of the same number could hit
    // a file opened since.
    const int rc = ::close(std::exchange(handle_, -1));
    return rc == 0 ? NativeError{} : lastError();
}

NativeError replaceFile(const fs::path& from, const fs::path& to)
{
    if (const int injected = watched(NativeStep::Replace, to))
        return NativeError{injected};
    // Both names must lie on one file system, otherwise rename fails with EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? NativeError{} : lastError();
}

NativeError removeFile(const fs::path& path)
{
    if (const int injected = watched(NativeStep::Remove, path))
        return NativeError{injected};
    return ::unlink(path.c_str()) == 0 ? NativeError{} : lastError();
}

NativeError flushFolder(const fs::path& folder)
{
    if (const int injected = watched(NativeStep::FlushFolder, folder))
        return NativeError{injected};
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    const int rc = ::fsync(fd);
    // Kept before close can change it.
    const int err = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; their renames are then as
    // safe as they can be.
    if (rc != 0 && err != EINVAL && err != ENOTSUP)
        return NativeError{err};
    return {};
}

bool mayWrite(const fs::path& path)
{
    struct stat st {};
    // A missing file gives false, so for a file yet to be created, ask about its folder.
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Creating an entry in a folder takes search permission as well as write permission.
    return ::access(path.c_str(), S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK) == 0;
}

void setNativeWatcher(NativeWatcher w)
{
    watcher() = std::move(w);
}

} // namespace morrowby
