// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/listed_days.h"

#include <algorithm>

namespace morrowby {

QStringList readListedDays(const ProgramFolder& folder, const QStringList& names, int questions,
                           const std::function<void(const QString& name, const DayRecords&)>& use)
{
    questions = std::clamp(questions, 0, TableCapacity);
    QStringList problems;
    for (const QString& name : names) {
        auto path = listedDayPath(folder, name);
        if (!path) {
            problems << path.error();
            continue;
        }
        DayFileContent content = readDayRecords(*path, questions);
        if (content.problem) {
            problems << content.problem->message;
            continue;
        }
        use(name, content.records);
    }
    return problems;
}

QStringList readListedDays(const ProgramFolder& folder, const QStringList& names, int questions,
                           DayRecordsReader& reader, const std::function<Failure(const DayRecordsReader&)>& use)
{
    questions = std::clamp(questions, 0, TableCapacity);
    QStringList problems;
    // The names by the one listed-day rule; the reader refuses a link as
    // listedDayPath does. A path string per name, not a path: splitting a
    // path into its parts costs more than reading the day.
    const NativePath report = folder.report().native() + NativePathChar('/');
    NativePath path;
    for (const QString& name : names) {
        if (auto problem = listedNameProblem(name)) {
            problems << problem->message;
            continue;
        }
        path.assign(report).append(nativeName(name));
        if (auto failed = reader.read(path.c_str(), questions)) {
            problems << failed->message;
            continue;
        }
        if (auto refused = use(reader)) {
            problems << QStringLiteral("檔案 %1：%2").arg(name, refused->message);
            continue;
        }
        reader.keep();
    }
    return problems;
}

QString unreadDaysMessage(const QStringList& problems, const QString& consequence)
{
    if (problems.isEmpty())
        return {};
    return QStringLiteral("下列 %1 個檔案無法讀取，%2：\n\n%3")
        .arg(problems.size())
        .arg(consequence, problems.join(u'\n'));
}

} // namespace morrowby
