#include "listed_days.h"

#include <algorithm>

namespace morrowby {

Result<fs::path> listedDayPath(const ProgramFolder& folder, const QString& name)
{
    const bool plain = !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
    if (!plain)
        return Error{QStringLiteral("「%1」不是報表資料夾中的檔案名稱").arg(name)};
    return folder.reportFile(name);
}

QStringList readListedDays(const ProgramFolder& folder, const QStringList& names, int questions,
                           const std::function<void(const DayRecords&)>& use)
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
        use(content.records);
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
