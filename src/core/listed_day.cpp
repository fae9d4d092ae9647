#include "listed_day.h"

namespace morrowby {

Result<fs::path> listedDayPath(const ProgramFolder& folder, const QString& name)
{
    const bool plain = !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
    if (!plain)
        return Error{QStringLiteral("「%1」不是報表資料夾中的檔案名稱").arg(name)};
    return folder.reportFile(name);
}

} // namespace morrowby
