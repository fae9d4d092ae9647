// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/listed_day.h"

#include "core/plain_file.h"

namespace morrowby {

// Judges a listed name as text first; only a name that passes is joined to the report folder and
// looked up there, where a link is refused.
Failure listedNameProblem(const QString& name)
{
    const bool plain = !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
    if (!plain)
        return Error{QStringLiteral("「%1」不是報表資料夾中的檔案名稱").arg(name)};
    return std::nullopt;
}

Result<fs::path> listedDayPath(const ProgramFolder& folder, const QString& name)
{
    if (auto problem = listedNameProblem(name))
        return *problem;
    const fs::path path = folder.reportFile(name);
    // A missing file passes, since only an entry seen to be a link is refused here.
    if (auto refused = refuseLink(path))
        return Error{refused->message};
    return path;
}

} // namespace morrowby
