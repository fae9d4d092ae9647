// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_error_text.h"

#include "core/native_file.h"

#include <cerrno>
#include <cstring>

namespace morrowby {

// Turns an errno value into words for the operator. Codes that call for the same answer share one
// text, such as ENOSPC and EDQUOT, and a code not listed gets the system's strerror text, decoded
// from the local 8-bit encoding. fileErrorText puts the action and the path in front of that
// cause.
QString fileErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁碟已滿（或已用完磁碟配額），請先清出空間");
    case EFBIG:
        return QStringLiteral("檔案超過系統允許的大小（磁碟可能已滿）");
    case EROFS:
        return QStringLiteral("磁碟或資料夾是唯讀的");
    case EACCES:
    case EPERM:
        return QStringLiteral("沒有權限（檔案或資料夾可能是唯讀的，或屬於別的使用者）");
    case ENOENT:
        return QStringLiteral("找不到這個檔案或它所在的資料夾");
    case ENOTDIR:
        return QStringLiteral("路徑中有一段不是資料夾");
    case EISDIR:
        return QStringLiteral("那裡有一個同名的資料夾擋住了檔案");
    case EEXIST:
        return QStringLiteral("已經有同名的檔案或資料夾");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("檔案正在被其他程式使用");
    case ELOOP:
        return QStringLiteral("檔案是一個連結（捷徑），不是真正的檔案");
    case ENAMETOOLONG:
        return QStringLiteral("檔名或路徑太長");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("同時開啟的檔案太多，請關閉一些程式後再試");
    // The program's own code, not an errno value, so strerror could not explain it.
    case NotRegularFileError:
        return QStringLiteral("那裡不是一般的檔案（是資料夾、裝置或管道）");
    case EIO:
        return QStringLiteral("磁碟讀寫錯誤（磁碟可能損壞或已被移除）");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString fileErrorText(const QString& what, const fs::path& path, int error)
{
    // One arg call fills the three places in a single pass, so a path that itself contains "%3"
    // stays as it is.
    return QStringLiteral("%1 %2：%3。").arg(what, toQString(path), fileErrorReason(error));
}

} // namespace morrowby
