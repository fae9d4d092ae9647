// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A file-size limit on the test's own process (a forked child): a write past
// it fails with EFBIG instead of killing the process, as on a full disk.
#include <csignal>
#include <sys/resource.h>

namespace morrowby::test {

// False where the limit cannot be set.
inline bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace morrowby::test
