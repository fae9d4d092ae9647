// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/help_text.h"

#include "core/atomic_file.h"
#include "core/cp950_text.h"

namespace morrowby {

Result<QString> readHelpText(const fs::path& path)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return Error{bytes.error()};
    // Bytes that do not decode are shown as replacement characters.
    const auto whole = decodeCp950Text(*bytes, toQString(path.filename()), Undecodable::Replace);
    if (!whole)
        return Error{whole.error()};
    QString text;
    for (QStringView line : splitTextLines(*whole)) {
        text += QStringLiteral("\r\n");
        text += line;
    }
    return text;
}

QString missingHelpText(const QString& reason)
{
    return QStringLiteral("說明檔 %1 無法讀取，請確認它在程式資料夾裡。\r\n\r\n%2").arg(HelpFileName, reason);
}

} // namespace morrowby
