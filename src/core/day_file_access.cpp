// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_file_access.h"

#include "core/file_error_text.h"

#include <QDir>
#include <cerrno>
#include <dirent.h>

namespace morrowby {

Result<QStringList> DayFileAccess::listDays(const fs::path& report)
{
    // Opening the folder tells a missing folder from one that may not be read.
    DIR* dir = ::opendir(report.c_str());
    if (!dir)
        return Error{fileErrorText(QStringLiteral("無法讀取資料夾"), report, errno)};
    ::closedir(dir);
    const QDir listing(toQString(report), QStringLiteral("*.sco"), QDir::Name, QDir::Files);
    return listing.entryList();
}

Result<QStringList> DayFileAccess::questionTexts(const fs::path& templateFile)
{
    auto records = readDayFile(templateFile);
    if (!records)
        return Error{records.error()};
    QStringList texts;
    for (const DayRecord& r : *records)
        texts << r.text;
    return texts;
}

FileStamp DayFileAccess::stamp(const std::string& path)
{
    return fileStamp(fs::path(path));
}

Failure DayFileAccess::read(DayRecordsReader& reader, const std::string& path, int count)
{
    return reader.read(path.c_str(), count);
}

} // namespace morrowby
