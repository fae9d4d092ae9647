// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/office_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morrowby {

bool startProcessGroup(QProcess& process, int timeoutMs, int niceness)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, niceness] {
        ::setpgid(0, 0);
        if (niceness > 0 && ::nice(niceness) == -1) {
            // Left at the normal priority: slower to get ready, no worse.
        }
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program died between the fork and the prctl.
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start();
    return process.waitForStarted(timeoutMs);
}

void ignoreBrokenPipes()
{
    ::signal(SIGPIPE, SIG_IGN);
}

void endProcessGroup(qint64 group)
{
    if (group > 1)
        ::kill(-pid_t(group), SIGKILL);
}

void removeOfficePipe(const QString& name)
{
    // The office's pipes are sockets in /tmp, or /var/tmp when /tmp cannot
    // be written, named after the user.
    for (const char* folder : {"/tmp", "/var/tmp"}) {
        const QByteArray path
            = QByteArray(folder) + "/OSL_PIPE_" + QByteArray::number(::getuid()) + '_' + name.toUtf8();
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            ::unlink(path.constData());
    }
}

namespace {

// Moves all `size` bytes through `fd` with ::read or ::write, resuming after
// a signal; false when the pipe ends or fails first.
template <class Byte, class Transfer>
bool transferAll(Transfer transfer, int fd, Byte* at, size_t size)
{
    while (size > 0) {
        const ssize_t n = transfer(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size)
{
    return transferAll(::read, fd, static_cast<char*>(data), size);
}

bool writeAll(int fd, const void* data, size_t size)
{
    return transferAll(::write, fd, static_cast<const char*>(data), size);
}

// The guardian's whole life; only calls that are safe after a fork of a
// program with threads.
[[noreturn]] void guard(int fd)
{
    // A Ctrl+C or a hang-up meant for the program reaches its guardian too;
    // the guardian stays until the pipe says what to do.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        ::signal(s, SIG_IGN);
    ::prctl(PR_SET_NAME, "morrowby-guard", 0, 0, 0);
    // Other pipes of the program must not be held open by the guardian.
    if (fd > 3)
        ::syscall(SYS_close_range, 3u, unsigned(fd - 1), 0u);
    ::syscall(SYS_close_range, unsigned(fd + 1), ~0u, 0u);
    pid_t group = 0;
    if (!readAll(fd, &group, sizeof group) || group <= 1)
        ::_exit(0);
    char done = 0;
    if (!readAll(fd, &done, 1))
        ::kill(-group, SIGKILL); // the program is gone
    ::_exit(0);
}

} // namespace

OfficeGuardian::OfficeGuardian()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[1]);
        guard(fds[0]);
    }
    ::close(fds[0]);
    if (pid < 0) {
        ::close(fds[1]);
        return;
    }
    pipe_ = fds[1];
    guardian_ = pid;
}

OfficeGuardian::~OfficeGuardian()
{
    if (pipe_ >= 0) {
        // One byte after the group says that the office ended as it should;
        // before the group was sent, the pipe ends with too few bytes.
        const char done = 1;
        (void)writeAll(pipe_, &done, 1);
        ::close(pipe_);
    }
    if (guardian_ > 0)
        while (::waitpid(pid_t(guardian_), nullptr, 0) < 0 && errno == EINTR) {}
}

void OfficeGuardian::watch(qint64 group)
{
    const auto g = pid_t(group);
    if (pipe_ >= 0 && g > 1)
        (void)writeAll(pipe_, &g, sizeof g);
}

QString processStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // A zombie has ended; it only waits to be collected.
    if (fields.size() <= 19 || fields[0] == "Z")
        return {};
    return QString::fromLatin1(fields[19]);
}

QList<qint64> processesWithArgument(const std::function<bool(const QString&)>& matches)
{
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& arg : cmdline.readAll().split('\0'))
            if (matches(QString::fromUtf8(arg))) {
                found << pid;
                break;
            }
    }
    return found;
}

void endProcesses(const QList<qint64>& pids)
{
    for (qint64 p : pids) {
        const auto pid = pid_t(p);
        const pid_t group = ::getpgid(pid);
        if (group > 1 && group == pid && group != ::getpgrp())
            ::kill(-group, SIGKILL);
        ::kill(pid, SIGKILL);
    }
    QElapsedTimer waited;
    waited.start();
    for (qint64 pid : pids)
        while (::kill(pid_t(pid), 0) == 0 && !processStartTime(pid).isEmpty() && waited.elapsed() < 5000)
            // A killed process stays a zombie until its parent (here: none
            // but init) collects it; processStartTime says so.
            QThread::msleep(20);
}

} // namespace morrowby
