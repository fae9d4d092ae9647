#include "atomic_file.h"

#include <QFile>
#include <QSaveFile>

namespace morrowby {

namespace {

QString name(const fs::path& p)
{
    return toQString(p);
}

} // namespace

Failure writeFileAtomically(const fs::path& target, const QByteArray& bytes)
{
    std::error_code ec;
    const auto status = fs::status(target, ec);
    if (!ec && fs::exists(status)) {
        // A file the operator made read-only stays as it is; root could
        // otherwise rename over it.
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            return Error{QStringLiteral("檔案 %1 是唯讀的，無法寫入。").arg(name(target))};
    }
    QSaveFile file(name(target));
    // Unbuffered, so that every byte reaches the new file inside write() and
    // a short write shows here: QSaveFile::commit ignores a failed flush of
    // its buffer and would rename a cut-off file (on a full disk, an empty
    // one) over the old file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Error{QStringLiteral("無法建立檔案 %1：%2").arg(name(target), file.errorString())};
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size() || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : QStringLiteral("只寫入了一部分");
        file.cancelWriting();
        return Error{QStringLiteral("無法寫入檔案 %1（磁碟可能已滿）：%2").arg(name(target), why)};
    }
    if (!file.commit())
        return Error{QStringLiteral("無法寫入檔案 %1（磁碟可能已滿）：%2").arg(name(target), file.errorString())};
    return std::nullopt;
}

Result<QByteArray> readWholeFile(const fs::path& path)
{
    QFile file(name(path));
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("無法開啟檔案 %1：%2").arg(name(path), file.errorString())};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Error{QStringLiteral("無法讀取檔案 %1：%2").arg(name(path), file.errorString())};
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
