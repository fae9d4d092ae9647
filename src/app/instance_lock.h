// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One Morrowby per program folder: two runs on the same folder would each
// save their own counts over the other's. The lock is a file in the program
// folder; a lock left by a run that died is taken over.
#include "core/program_folder.h"

#include <QLockFile>
#include <QString>
#include <memory>

namespace morrowby {

inline const QString InstanceLockName = QStringLiteral("Morrowby.lock");

struct InstanceLock {
    std::unique_ptr<QLockFile> lock; // held while it lives; empty when none could be made
    QString refusal;                 // why this run must end: another live run holds the folder
    // Why no lock could be made (a folder, a link or something else at its
    // name, or a folder where it cannot be written), naming the path and what
    // to do; the run goes on without the lock only if the operator agrees.
    QString problem;
};

// Takes the lock of the program folder.
InstanceLock lockProgramFolder(const ProgramFolder& folder);

// The question that goes with a problem: OK starts without the lock.
QString unlockedStartQuestion(const InstanceLock& held);

} // namespace morrowby
