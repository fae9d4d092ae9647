// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/office_guardian.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morrowby {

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
        while (::waitpid(guardian_, nullptr, 0) < 0 && errno == EINTR) {}
}

void OfficeGuardian::watch(pid_t group)
{
    if (pipe_ >= 0 && group > 1)
        (void)writeAll(pipe_, &group, sizeof group);
}

} // namespace morrowby
