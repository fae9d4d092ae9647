// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/plain_file.h"

#include "core/file_error_text.h"

#include <algorithm>

namespace morrowby {

// Reads whole files up to a size limit and words refusals and failures for the operator.
// readPlainFile refuses links and passes to readRegularFile, which opens the file, compares its
// size with the limit and reads to the end. checkReplaceable and refuseLink only ask what stands
// at a name, without opening it.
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
    NativeStatus st;
    // A missing entry, or one that cannot be queried, passes here; the later open reports it.
    if (!nativeStatus(path, st) && st.kind == FileKind::Link)
        return Error{linkRefusal(path)};
    return std::nullopt;
}

Failure checkReplaceable(const fs::path& target, unsigned* mode)
{
    // Zeroed first, so a refusal or a file yet to be created leaves 0, which createExclusive takes
    // as the default mode.
    if (mode)
        *mode = 0;
    NativeStatus st;
    if (const NativeError e = nativeStatus(target, st)) {
        if (e.code == ENOENT)
            return std::nullopt; // created new
        return Error{fileErrorText(QStringLiteral("無法寫入檔案"), target, e.code)};
    }
    if (st.kind == FileKind::Link)
        return Error{linkRefusal(target)};
    if (st.kind == FileKind::Folder)
        return Error{fileErrorText(QStringLiteral("無法寫入檔案"), target, EISDIR)};
    if (st.kind != FileKind::Regular)
        return Error{QStringLiteral("無法寫入檔案 %1：那裡不是一般的檔案（是裝置或管道）。").arg(toQString(target))};
    // A file the operator made read-only stays as it is; root could
    // otherwise rename over it.
    if (!st.ownerWritable())
        return Error{QStringLiteral("檔案 %1 是唯讀的，無法寫入。").arg(toQString(target))};
    if (mode)
        *mode = st.permissions;
    return std::nullopt;
}

Error openingError(const fs::path& path, NativeError e, Links links)
{
    // When links are followed, ELOOP means a loop or too long a chain, so the refusal of links
    // would not fit.
    if (e.code == ELOOP && links == Links::Refuse)
        return Error{linkRefusal(path)};
    if (e.code == NotRegularFileError)
        return Error{
            QStringLiteral("無法讀取檔案 %1：那裡不是一般的檔案（是資料夾、裝置或管道）。").arg(toQString(path))};
    return Error{fileErrorText(QStringLiteral("無法開啟檔案"), path, e.code)};
}

Error readingError(const fs::path& path, NativeError e)
{
    return Error{fileErrorText(QStringLiteral("無法讀取檔案"), path, e.code)};
}

Error tooLargeError(const fs::path& path, qint64 size)
{
    // A negative size means the file outgrew the limit while being read, so no figure is given.
    if (size < 0)
        return Error{QStringLiteral("檔案 %1 比這種檔案可能的大小還大，沒有讀取。").arg(toQString(path))};
    return Error{
        QStringLiteral("檔案 %1 有 %2 位元組，比這種檔案可能的大小還大，沒有讀取。").arg(toQString(path)).arg(size)};
}

Failure openRegularFile(NativeFile& file, const fs::path& path, Links links)
{
    if (const NativeError e = file.openForReading(path, links))
        return openingError(path, e, links);
    return std::nullopt;
}

Failure readRegularFile(const fs::path& path, qint64 maxBytes, Links links, QByteArray& bytes)
{
    NativeFile file;
    if (auto failed = openRegularFile(file, path, links))
        return failed;
    // Compared before the buffer is allocated, so an oversized file costs no memory.
    if (file.size() > maxBytes)
        return tooLargeError(path, file.size());
    // One byte more than the size: a read that stops at the size is the end,
    // with no further call.
    bytes.resize(qsizetype(file.size()) + 1);
    qsizetype done = 0;
    while (true) {
        if (done == bytes.size()) {
            // The file grew since it was opened: read on to its end.
            if (bytes.size() >= maxBytes + 1)
                break;
            // Growth stops one byte past the limit, enough to prove an excess. With maxBytes 5000
            // and a file of 1000, the buffer goes from 1001 to 5001, not 5097.
            bytes.resize(std::min<qint64>(maxBytes + 1, bytes.size() + 4096));
        }
        const qsizetype wanted = bytes.size() - done;
        qint64 n = 0;
        if (const NativeError e = file.read(bytes.data() + done, wanted, n))
            return readingError(path, e);
        if (n == 0)
            break;
        done += qsizetype(n);
        // A file of 1000 bytes is asked for 1001; getting 1000 ends the loop after one call. A
        // short read that stops elsewhere goes on.
        if (n < wanted && done == qsizetype(file.size()))
            break;
    }
    if (done > maxBytes)
        return tooLargeError(path, -1);
    // Cuts off the unused part of the buffer. After an error in the loop it keeps its working
    // size, so the bytes count only on success.
    bytes.resize(done);
    return std::nullopt;
}

Failure readPlainFile(const fs::path& path, qint64 maxBytes, QByteArray& bytes)
{
    return readRegularFile(path, maxBytes, Links::Refuse, bytes);
}

Result<QByteArray> readPlainFile(const fs::path& path, qint64 maxBytes)
{
    QByteArray bytes;
    if (auto failed = readPlainFile(path, maxBytes, bytes))
        return *failed;
    return bytes;
}

} // namespace morrowby
