// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An office must not outlive the program that started it: a program that
// dies in the middle of an export (killed, crashed) would leave its office
// running, holding the workbook's lock. A guardian, a small copy of the
// program forked before the office starts, waits on a pipe whose other end
// only the program holds; when the program is gone the pipe ends and the
// guardian ends the office's process group.
#include <sys/types.h>

namespace morrowby {

class OfficeGuardian {
public:
    OfficeGuardian();
    // The office left by itself or was ended: the guardian leaves quietly.
    ~OfficeGuardian();
    OfficeGuardian(const OfficeGuardian&) = delete;
    OfficeGuardian& operator=(const OfficeGuardian&) = delete;

    // The process group to end, once the office has started.
    void watch(pid_t group);

private:
    int pipe_ = -1;
    pid_t guardian_ = -1;
};

} // namespace morrowby
