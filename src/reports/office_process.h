// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The processes of an office, behind one seam: starting the office in a
// process group of its own, ending that group as a whole, a guardian that
// ends it when this program dies, and the probes of other processes that
// clearing a stale lock needs. Only office_process_posix.cpp calls the
// operating system for them.
#include <QList>
#include <QString>

#include <functional>

class QProcess;

namespace morrowby {

// Starts `process` in a process group of its own (the launcher scripts and
// the office behind them end as a whole) that is ended when this program
// ends; false when it has not started within `timeoutMs`. A `niceness` above
// 0 lowers the group's priority by that much from the start.
bool startProcessGroup(QProcess& process, int timeoutMs, int niceness = 0);

// A write to the pipe of an office that has just ended (the connection
// releasing what it held) fails instead of ending this program: the signal
// that would end it is ignored from the first office on.
void ignoreBrokenPipes();

// Ends every process of the group led by `group` at once.
void endProcessGroup(qint64 group);

// Removes the socket file that an office's pipe of this name leaves behind
// when the office has been ended (it never removes it then).
void removeOfficePipe(const QString& name);

// An office must not outlive the program that started it: a program that
// dies in the middle of an export (killed, crashed) would leave its office
// running, holding the workbook's lock. A guardian, a small copy of the
// program started before the office, waits on a pipe whose other end only
// the program holds; when the program is gone the pipe ends and the
// guardian ends the office's process group.
class OfficeGuardian {
public:
    OfficeGuardian();
    // The office left by itself or was ended: the guardian leaves quietly.
    ~OfficeGuardian();
    OfficeGuardian(const OfficeGuardian&) = delete;
    OfficeGuardian& operator=(const OfficeGuardian&) = delete;

    // The process group to end, once the office has started.
    void watch(qint64 group);

private:
    int pipe_ = -1;
    qint64 guardian_ = -1;
};

// The start time of a running process (clock ticks after boot), empty when
// it does not run or has ended: with the process id it names one process
// for good.
QString processStartTime(qint64 pid);

// The processes with an argument for which `matches` is true.
QList<qint64> processesWithArgument(const std::function<bool(const QString&)>& matches);

// Ends the processes, each with the process group it leads (never this
// program's own), and waits up to 5 s for them to be gone.
void endProcesses(const QList<qint64>& pids);

} // namespace morrowby
