// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/archive_name.h"

#include "core/free_path.h"

#include <QStringList>

namespace morrowby {

namespace {

constexpr int MaxFileNameBytes = 255;
const QString Extension = QStringLiteral(".xls");

// The category test also catches U+0080 to U+009F, control characters that the two numeric tests
// let through.
bool forbidden(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control
        || QStringView(u"\\/:*?\"<>|").contains(c);
}

// Windows refuses these as file names whatever extension follows.
bool reservedDeviceName(const QString& name)
{
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL")};
    // Only the text before the first dot counts, without blanks and in capitals, so "nul.2026"
    // gives "NUL" and "con .a" gives "CON".
    const QString base = name.section(u'.', 0, 0).trimmed().toUpper();
    if (plain.contains(base))
        return true;
    // Exactly four characters ending in 1 to 9: "COM1" is reserved, while "COM0" and "COM10" pass.
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return base[3] >= u'1' && base[3] <= u'9';
    return false;
}

} // namespace

Failure archiveNameProblem(const QString& name)
{
    const auto refuse = [&](const QString& why) {
        return Error{QStringLiteral("報表名稱「%1」不能當作檔案名稱：%2。請換一個名稱再匯出一次。").arg(name, why)};
    };
    // This test has to come first, because front() and back() below need a text that is not empty.
    if (name.isEmpty())
        return refuse(QStringLiteral("名稱是空的"));
    for (QChar c : name)
        if (forbidden(c))
            return refuse(QStringLiteral("檔名不能含有 \\ / : * ? \" < > | 或控制字元"));
    // Half of a surrogate pair has no UTF-8 form, so the file name could not keep the text the
    // operator typed.
    if (!QStringView(name).isValidUtf16())
        return refuse(QStringLiteral("名稱含有無效的字元"));
    if (name == u"." || name == u"..")
        return refuse(QStringLiteral("「.」和「..」代表資料夾"));
    if (name.front().isSpace() || name.back().isSpace())
        return refuse(QStringLiteral("名稱的前後不能有空白"));
    if (reservedDeviceName(name))
        return refuse(QStringLiteral("這是 Windows 保留的裝置名稱"));
    // The limit counts bytes, not characters. The extension takes 4, which leaves 251 for the
    // name: 83 Chinese characters of 3 bytes fit (249 + 4 = 253), 84 do not (252 + 4 = 256).
    if ((name + Extension).toUtf8().size() > MaxFileNameBytes)
        return refuse(QStringLiteral("名稱太長（連同 .xls 最多 %1 個位元組）").arg(MaxFileNameBytes));
    return std::nullopt;
}

Result<fs::path> archivePath(const fs::path& archiveFolder, const QString& name)
{
    if (auto problem = archiveNameProblem(name))
        return *problem;
    // The name holds no separator and is not "..", so the result stays directly inside the archive
    // folder.
    return archiveFolder / toPath(name + Extension);
}

fs::path freeArchivePath(const fs::path& wanted)
{
    return freePath(wanted);
}

QString renamedArchiveNote(const fs::path& wanted, const fs::path& taken, const QString& what)
{
    if (wanted == taken)
        return QString();
    // All four texts go into one arg() call, which fills the places in a single pass. With chained
    // calls, a file name containing "%3" would be taken for a place to fill.
    return QStringLiteral("%1 資料夾中已有 %2，沒有取代它：%3改存成 %4。")
        .arg(toQString(wanted.parent_path().filename()), toQString(wanted.filename()), what,
             toQString(taken.filename()));
}

} // namespace morrowby
