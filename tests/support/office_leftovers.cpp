// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into every test program that starts an office: at its end, the
// pipes and private profiles that its offices left in the temporary folders
// are removed. An office ended by force (a test kills it, or kills the
// Morrowby that started it) cannot remove them itself. Only what appeared
// during this run and nothing uses any more is removed: other offices of
// the machine keep theirs.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString PipeFolder = QStringLiteral("/tmp");

QString pipePrefix()
{
    return QStringLiteral("OSL_PIPE_%1_").arg(::getuid());
}

QSet<QString> entries(const QString& folder, const QString& pattern)
{
    const QStringList names
        = QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    return {names.begin(), names.end()};
}

// Nothing listens on it any more: its office has gone.
bool deadSocket(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::copy(native.begin(), native.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
    ::close(fd);
    return refused;
}

// "morrowby-office-<pid>-<start>-…": made by this program, or by one that
// has ended.
bool ownerGone(const QString& profile)
{
    const qint64 pid = profile.section(u'-', 2, 2).toLongLong();
    return pid == QCoreApplication::applicationPid() || !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

class OfficeLeftovers final : public ::testing::Environment {
public:
    void SetUp() override
    {
        pipes_ = entries(PipeFolder, pipePrefix() + u'*');
        profiles_ = entries(QDir::tempPath(), QStringLiteral("morrowby-office-*"));
    }
    void TearDown() override
    {
        for (const QString& pipe : entries(PipeFolder, pipePrefix() + u'*') - pipes_)
            if (deadSocket(PipeFolder + u'/' + pipe))
                QFile::remove(PipeFolder + u'/' + pipe);
        for (const QString& profile : entries(QDir::tempPath(), QStringLiteral("morrowby-office-*")) - profiles_)
            if (ownerGone(profile))
                QDir(QDir::tempPath() + u'/' + profile).removeRecursively();
    }

private:
    QSet<QString> pipes_;
    QSet<QString> profiles_;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new OfficeLeftovers);

} // namespace
