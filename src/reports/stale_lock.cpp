// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/stale_lock.h"

#include "reports/office_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace morrowby {

namespace {

struct LockFile {
    LockHolder holder;
    QString profile; // the profile folder of the office that wrote it
};

std::optional<LockFile> readLock(const fs::path& lock)
{
    QFile file(toQString(lock));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "<office user>,<system user>,<host>,<date time>,<profile URL>;"
    const QString content = QString::fromUtf8(file.read(4096)).trimmed();
    const QStringList fields = content.split(u',');
    LockFile l;
    if (fields.size() >= 5) {
        l.holder.user = fields[0].trimmed().isEmpty() ? fields[1].trimmed() : fields[0].trimmed();
        l.holder.host = fields[2].trimmed();
        l.holder.since = fields[3].trimmed();
        QString url = fields.last().trimmed();
        if (url.endsWith(u';'))
            url.chop(1);
        l.profile = QUrl(url).toLocalFile();
    }
    return l;
}

// "<pid>-<start time>-..." after the prefix: whether that Morrowby is gone;
// nothing for a profile name that does not say.
std::optional<bool> ownerGone(const QString& profileName)
{
    const QStringList parts = profileName.mid(PrivateProfilePrefix.size()).split(u'-');
    bool isNumber = false;
    const qint64 pid = parts.value(0).toLongLong(&isNumber);
    if (parts.size() < 3 || !isNumber || pid <= 0 || parts[1].isEmpty())
        return std::nullopt;
    return processStartTime(pid) != parts[1];
}

// The processes started with the profile (the office and its launcher).
QList<qint64> officesOf(const QString& profile)
{
    static const QString option = QStringLiteral("-env:UserInstallation=");
    return processesWithArgument([&](const QString& arg) {
        return arg.startsWith(option) && QUrl(arg.mid(option.size())).toLocalFile() == profile;
    });
}

} // namespace

QString ownProfilePrefix()
{
    static const QString prefix = PrivateProfilePrefix
        + QStringLiteral("%1-%2-")
              .arg(QCoreApplication::applicationPid())
              .arg(processStartTime(QCoreApplication::applicationPid()));
    return prefix;
}

fs::path lockFileOf(const fs::path& workbook)
{
    return workbook.parent_path() / toPath(QStringLiteral(".~lock.") + toQString(workbook.filename()) + u'#');
}

namespace {

// The holder of a lock file; a lock that no office holds any more is
// removed (nothing then).
std::optional<LockHolder> lockHolder(const fs::path& lock)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(lock, ec)))
        return std::nullopt;
    const auto content = readLock(lock);
    if (!content)
        return LockHolder{};
    const QFileInfo profile(content->profile);
    if (!content->profile.isEmpty() && profile.fileName().startsWith(PrivateProfilePrefix)) {
        bool free = !profile.exists();
        if (!free && ownerGone(profile.fileName()).value_or(false)) {
            endProcesses(officesOf(content->profile));
            free = true;
            // Only a profile in the temporary folder is one that a Morrowby
            // made; a lock may name any folder.
            if (profile.absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath())
                QDir(content->profile).removeRecursively();
        }
        if (free && fs::remove(lock, ec))
            return std::nullopt;
    }
    return content->holder;
}

} // namespace

std::optional<LockHolder> workbookLockHolder(const fs::path& workbook)
{
    return lockHolder(lockFileOf(workbook));
}

void removeStaleLocksIn(const fs::path& folder)
{
    const QStringList locks
        = QDir(toQString(folder)).entryList({QStringLiteral(".~lock.*#")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& lock : locks)
        (void)lockHolder(folder / toPath(lock));
}

QString lockHolderText(const LockHolder& h)
{
    QStringList parts;
    if (!h.user.isEmpty())
        parts << QStringLiteral("使用者 %1").arg(h.user);
    if (!h.host.isEmpty())
        parts << QStringLiteral("電腦 %1").arg(h.host);
    if (!h.since.isEmpty())
        parts << QStringLiteral("自 %1 起").arg(h.since);
    return parts.isEmpty() ? QStringLiteral("不明的程式") : parts.join(QStringLiteral("，"));
}

void removeLockOf(const fs::path& workbook, const QString& profile)
{
    const fs::path lock = lockFileOf(workbook);
    const auto content = readLock(lock);
    std::error_code ec;
    if (content && !profile.isEmpty() && QFileInfo(content->profile) == QFileInfo(profile))
        fs::remove(lock, ec);
}

bool removeStaleLock(const fs::path& workbook)
{
    std::error_code ec;
    const bool locked = fs::exists(fs::symlink_status(lockFileOf(workbook), ec));
    return locked && !workbookLockHolder(workbook);
}

} // namespace morrowby
