// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One soffice process with its private, temporary user profile and a pipe
// of its own to connect on: an office that the user has open is never
// touched, and the process is ended with its profile, or with this program.
#include "reports/office_process.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace morrowby {

class SofficeProcess {
public:
    // Throws SpreadsheetError when the profile cannot be made or the
    // program does not start.
    // Started at low priority, the office yields the processor to
    // everything else on the machine while it gets ready (for good: a
    // program may not raise it back).
    enum Priority { NormalPriority, LowPriority };
    SofficeProcess(const QString& program, int startTimeoutMs, Priority priority = NormalPriority);
    ~SofficeProcess();
    SofficeProcess(const SofficeProcess&) = delete;
    SofficeProcess& operator=(const SofficeProcess&) = delete;

    QString pipe() const { return pipe_; }
    QString profile() const { return profile_.path(); }
    qint64 id() const { return process_.processId(); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Waits up to `ms` for the process to end; true when it has ended.
    bool ended(int ms);
    QString exitText() const;

    // Ends the office's process group at once, from any thread: the
    // process object itself is left to the thread that made it.
    void endGroup() const { endProcessGroup(group_); }

    // Waits up to `waitMs` for the office to end by itself, then ends what
    // is left of its process group.
    void stop(int waitMs);

private:
    // Started before the office, so that it never holds the office's own
    // descriptors.
    OfficeGuardian guardian_;
    qint64 group_ = 0;
    QTemporaryDir profile_;
    QProcess process_;
    QString pipe_;
    QString singleOfficePipe_;
};

} // namespace morrowby
