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
    QString refusal;                 // why this run must end: another run holds the folder
};

// Takes the lock of the program folder. A folder where no lock file can be
// written (read-only) gives no lock and no refusal: every save there says
// what is wrong by itself.
InstanceLock lockProgramFolder(const ProgramFolder& folder);

} // namespace morrowby
