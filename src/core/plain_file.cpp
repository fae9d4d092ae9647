// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/plain_file.h"

#include "core/file_error_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morrowby {

QString linkRefusal(const fs::path& path)
{
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    return QStringLiteral("檔案 %1 是一個連結（捷徑%2），Morrowby 不讀也不寫 Report 資料夾裡的連結，這個檔案沒有動。"
                          "請把它換成真正的檔案。")
        .arg(toQString(path), ec ? QString() : QStringLiteral("，指向 %1").arg(toQString(to)));
}

Failure refuseLink(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return Error{linkRefusal(path)};
    return std::nullopt;
}

Failure checkReplaceable(const fs::path& target, unsigned* mode)
{
    if (mode)
        *mode = 0;
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return std::nullopt; // created new
        return Error{fileErrorText(QStringLiteral("無法寫入檔案"), target, errno)};
    }
    if (S_ISLNK(st.st_mode))
        return Error{linkRefusal(target)};
    if (S_ISDIR(st.st_mode))
        return Error{fileErrorText(QStringLiteral("無法寫入檔案"), target, EISDIR)};
    if (!S_ISREG(st.st_mode))
        return Error{QStringLiteral("無法寫入檔案 %1：那裡不是一般的檔案（是裝置或管道）。").arg(toQString(target))};
    // A file the operator made read-only stays as it is; root could
    // otherwise rename over it.
    if ((st.st_mode & S_IWUSR) == 0)
        return Error{QStringLiteral("檔案 %1 是唯讀的，無法寫入。").arg(toQString(target))};
    if (mode)
        *mode = unsigned(st.st_mode & 07777);
    return std::nullopt;
}

ReadableFile::~ReadableFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Failure ReadableFile::open(const char* name, bool followLinks)
{
    // The path as a path only for a message: building one costs more than
    // reading a day file.
    const auto path = [name] { return fs::path(name); };
    fd_ = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd_ < 0) {
        if (errno == ELOOP && !followLinks)
            return Error{linkRefusal(path())};
        return Error{fileErrorText(QStringLiteral("無法開啟檔案"), path(), errno)};
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return Error{fileErrorText(QStringLiteral("無法讀取檔案"), path(), errno)};
    if (!S_ISREG(st.st_mode))
        return Error{
            QStringLiteral("無法讀取檔案 %1：那裡不是一般的檔案（是資料夾、裝置或管道）。").arg(toQString(path()))};
    size_ = qint64(st.st_size);
    return std::nullopt;
}

Failure readRegularFile(const char* name, qint64 maxBytes, bool followLinks, QByteArray& bytes)
{
    const auto path = [name] { return fs::path(name); };
    ReadableFile file;
    if (auto failed = file.open(name, followLinks))
        return failed;
    if (file.size() > maxBytes)
        return Error{QStringLiteral("檔案 %1 有 %2 位元組，比這種檔案可能的大小還大，沒有讀取。")
                         .arg(toQString(path()))
                         .arg(file.size())};
    // One byte more than the size: a read that stops at the size is the end,
    // with no further call.
    bytes.resize(qsizetype(file.size()) + 1);
    qsizetype done = 0;
    while (true) {
        if (done == bytes.size()) {
            // The file grew since it was opened: read on to its end.
            if (bytes.size() >= maxBytes + 1)
                break;
            bytes.resize(std::min<qint64>(maxBytes + 1, bytes.size() + 4096));
        }
        const qsizetype wanted = bytes.size() - done;
        const ssize_t n = ::read(file.fd(), bytes.data() + done, size_t(wanted));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Error{fileErrorText(QStringLiteral("無法讀取檔案"), path(), errno)};
        }
        if (n == 0)
            break;
        done += n;
        if (n < wanted && done == qsizetype(file.size()))
            break;
    }
    if (done > maxBytes)
        return Error{QStringLiteral("檔案 %1 比這種檔案可能的大小還大，沒有讀取。").arg(toQString(path()))};
    bytes.resize(done);
    return std::nullopt;
}

Failure readPlainFile(const char* name, qint64 maxBytes, QByteArray& bytes)
{
    return readRegularFile(name, maxBytes, false, bytes);
}

Failure readPlainFile(const fs::path& path, qint64 maxBytes, QByteArray& bytes)
{
    return readPlainFile(path.c_str(), maxBytes, bytes);
}

Result<QByteArray> readPlainFile(const fs::path& path, qint64 maxBytes)
{
    QByteArray bytes;
    if (auto failed = readPlainFile(path, maxBytes, bytes))
        return *failed;
    return bytes;
}

} // namespace morrowby
