// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_file_access.h"

#include "core/file_error_text.h"
#include "core/native_file.h"

#include <QDir>

namespace morrowby {

Result<QStringList> DayFileAccess::listDays(const fs::path& report)
{
    // Opening the folder tells a missing folder from one that may not be read.
    NativeFile folder;
    if (const NativeError failed = folder.openFolder(report))
        return Error{fileErrorText(QStringLiteral("無法讀取資料夾"), report, failed.code)};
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

FileStamp DayFileAccess::stamp(const fs::path& path)
{
    return fileStamp(path);
}

Failure DayFileAccess::read(DayRecordsReader& reader, const fs::path& path, int count)
{
    return reader.read(path, count);
}

} // namespace morrowby
