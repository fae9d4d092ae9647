#include "atomic_file.h"

#include "bulk_write.h"
#include "file_error_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Not blocking: a pipe or device named like a file is refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Error{fileErrorText(QStringLiteral("無法開啟檔案"), path, errno)};
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Error{fileErrorText(QStringLiteral("無法讀取檔案"), path, errno)};
    if (S_ISDIR(st.st_mode))
        return Error{fileErrorText(QStringLiteral("無法讀取檔案"), path, EISDIR)};
    if (!S_ISREG(st.st_mode))
        return Error{QStringLiteral("無法讀取檔案 %1：那裡不是一般的檔案（是裝置或管道）。").arg(toQString(path))};
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype done = 0;
    while (true) {
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error{fileErrorText(QStringLiteral("無法讀取檔案"), path, errno)};
        if (n == 0)
            break;
        done += n;
    }
    bytes.resize(done);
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
