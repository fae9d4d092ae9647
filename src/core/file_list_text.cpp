// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_list_text.h"

#include "core/atomic_file.h"

namespace morrowby {

// Joins a short list as it stands and writes nothing; a longer one is cut, and all its lines go to
// listFile.
QString fileListText(const QStringList& lines, const fs::path& listFile)
{
    if (lines.size() <= ListedInMessage)
        return lines.join(u'\n');
    QString text = lines.first(ListedInMessage).join(u'\n');
    // With 25 lines, 20 are shown and this says 5 more.
    text += QStringLiteral("\n…還有 %1 個檔案").arg(lines.size() - ListedInMessage);
    QByteArray whole;
    for (const QString& line : lines)
        whole += line.toUtf8() + "\r\n";
    // A failed write changes only the closing line.
    if (auto failed = writeFileAtomically(listFile, whole))
        text += QStringLiteral("\n（完整的清單無法寫入：%1）").arg(failed->message);
    else
        text += QStringLiteral("\n完整的清單在 %1").arg(toQString(listFile));
    return text;
}

} // namespace morrowby
