#include "stale_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace morrowby {

fs::path lockFileOf(const fs::path& workbook)
{
    return workbook.parent_path() / toPath(QStringLiteral(".~lock.") + toQString(workbook.filename()) + u'#');
}

bool removeStaleLock(const fs::path& workbook)
{
    const fs::path lock = lockFileOf(workbook);
    QFile file(toQString(lock));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // ",<user>,<host>,<date time>,<profile URL>;" — the profile of the office
    // that holds the document.
    const QString content = QString::fromUtf8(file.read(4096)).trimmed();
    file.close();
    const QStringList fields = content.split(u',');
    if (fields.size() < 5)
        return false;
    QString url = fields.last().trimmed();
    if (url.endsWith(u';'))
        url.chop(1);
    const QString profile = QUrl(url).toLocalFile();
    const QFileInfo info(profile);
    if (profile.isEmpty() || !info.fileName().startsWith(PrivateProfilePrefix) || info.exists())
        return false;
    std::error_code ec;
    return fs::remove(lock, ec);
}

} // namespace morrowby
