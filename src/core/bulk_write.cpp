// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/bulk_write.h"

#include "core/file_error_text.h"
#include "core/plain_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morrowby {

namespace {

// Up to this many files are flushed one by one; more take one flush of their
// file system (which also carries what other programs wrote there).
constexpr std::size_t FlushOneByOne = 16;

const QString CannotWrite = QStringLiteral("無法寫入檔案");

// 0 once every byte is written, else the errno of the failure.
int writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += std::size_t(n);
    }
    return 0;
}

// The mode a new file gets: 0666 less the umask, read once.
mode_t defaultMode()
{
    static const mode_t mode = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

fs::path stagedPath(const fs::path& target)
{
    return target.parent_path() / ("." + target.filename().native() + StagedSuffix);
}

// A new file at `path` with the mode of the file it will stand for (or the
// default mode), written whole and closed; removed again on a failure.
Failure writeNewFile(const fs::path& path, const fs::path& named, QByteArrayView bytes, int flags, unsigned keepMode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | flags, 0666);
    if (fd < 0) {
        const int err = errno;
        Error e{fileErrorText(QStringLiteral("無法建立檔案"), named, err)};
        errno = err;
        return e;
    }
    if (keepMode != 0 && keepMode != defaultMode())
        (void)::fchmod(fd, keepMode);
    int err = writeAll(fd, bytes.data(), std::size_t(bytes.size()));
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err) {
        ::unlink(path.c_str());
        return Error{fileErrorText(CannotWrite, named, err)};
    }
    return std::nullopt;
}

} // namespace

bool isStagedFileName(const std::string& name)
{
    const std::string suffix = StagedSuffix;
    return name.size() > suffix.size() + 1 && name.front() == '.'
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

FlushSet::~FlushSet()
{
    for (const Device& d : devices_)
        ::close(d.fd);
}

void FlushSet::note(const fs::path& file)
{
    files_.push_back(file);
    const fs::path folder = file.parent_path();
    if (!folders_.insert(folder).second)
        return;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        everyDevice_ = false;
        return;
    }
    for (const Device& d : devices_)
        if (d.id == st.st_dev)
            return;
    // Opened before the files are written, so that its flush reports any
    // failure to write them back.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        devices_.push_back({st.st_dev, fd});
    else
        everyDevice_ = false;
}

Failure FlushSet::flushData()
{
#ifdef __linux__
    if (files_.size() > FlushOneByOne && everyDevice_) {
        bool supported = true;
        for (const Device& d : devices_) {
            if (::syncfs(d.fd) == 0)
                continue;
            if (errno == ENOSYS) {
                supported = false;
                break;
            }
            return Error{QStringLiteral("無法把檔案寫到磁碟上（%1）：%2。")
                             .arg(toQString(*folders_.begin()), fileErrorReason(errno))};
        }
        if (supported) {
            files_.clear();
            return std::nullopt;
        }
    }
#endif
    for (const fs::path& file : files_) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return Error{fileErrorText(QStringLiteral("無法把檔案寫到磁碟上"), file, errno)};
        const int rc = ::fdatasync(fd);
        const int err = errno;
        ::close(fd);
        if (rc != 0)
            return Error{fileErrorText(QStringLiteral("無法把檔案寫到磁碟上"), file, err)};
    }
    files_.clear();
    return std::nullopt;
}

Failure FlushSet::flushFolders()
{
    for (const fs::path& folder : folders_) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return Error{fileErrorText(QStringLiteral("無法把資料夾寫到磁碟上"), folder, errno)};
        const int rc = ::fsync(fd);
        const int err = errno;
        ::close(fd);
        // Some file systems cannot flush a folder; their renames are then as
        // safe as they can be.
        if (rc != 0 && err != EINVAL && err != ENOTSUP)
            return Error{fileErrorText(QStringLiteral("無法把資料夾寫到磁碟上"), folder, err)};
    }
    return std::nullopt;
}

BulkReplace::~BulkReplace()
{
    discard();
}

Failure BulkReplace::add(const fs::path& target, QByteArrayView bytes)
{
    unsigned mode = 0;
    if (auto refused = checkReplaceable(target, &mode))
        return refused;
    const fs::path staged = stagedPath(target);
    flush_.note(staged);
    Failure failed = writeNewFile(staged, target, bytes, O_EXCL, mode);
    if (failed && errno == EEXIST) {
        ::unlink(staged.c_str()); // left by a run that was killed before its renames
        failed = writeNewFile(staged, target, bytes, O_EXCL, mode);
    }
    if (failed)
        return failed;
    staged_.push_back({target, staged});
    return std::nullopt;
}

Failure BulkReplace::commit(const std::function<void(int)>& step)
{
    for (; committed_ < int(staged_.size()); ++committed_) {
        const Staged& s = staged_[committed_];
        if (::rename(s.staged.c_str(), s.target.c_str()) != 0) {
            const int err = errno;
            discard();
            return Error{fileErrorText(QStringLiteral("無法以新的內容取代檔案"), s.target, err)};
        }
        if (step)
            step(committed_ + 1);
    }
    return flush_.flushFolders();
}

void BulkReplace::discard()
{
    for (std::size_t i = std::size_t(committed_); i < staged_.size(); ++i)
        ::unlink(staged_[i].staged.c_str());
    staged_.resize(std::size_t(committed_));
}

Failure BulkCopies::add(const fs::path& target, QByteArrayView bytes)
{
    if (auto refused = checkReplaceable(target))
        return refused;
    flush_.note(target);
    return writeNewFile(target, target, bytes, O_TRUNC, 0);
}

Failure BulkCopies::addCopy(const fs::path& target, const fs::path& source)
{
    ReadableFile file;
    if (auto failed = file.open(source.c_str(), false))
        return failed;
    const int in = file.fd();
    if (auto refused = checkReplaceable(target))
        return refused;
    flush_.note(target);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (out < 0)
        return Error{fileErrorText(QStringLiteral("無法建立檔案"), target, errno)};
    char buffer[65536];
    int err = 0;
    bool readFailed = false;
    while (true) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            readFailed = true;
            break;
        }
        if (n == 0)
            break;
        if ((err = writeAll(out, buffer, std::size_t(n))) != 0)
            break;
    }
    if (::close(out) != 0 && !err)
        err = errno;
    if (err) {
        ::unlink(target.c_str()); // a cut-off copy is worse than none
        return Error{readFailed ? fileErrorText(QStringLiteral("無法讀取檔案"), source, err)
                                : fileErrorText(CannotWrite, target, err)};
    }
    return std::nullopt;
}

Failure BulkCopies::flush()
{
    if (auto failed = flush_.flushData())
        return failed;
    return flush_.flushFolders();
}

} // namespace morrowby
