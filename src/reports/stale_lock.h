// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An office that holds a workbook keeps a lock file beside it; the next
// office that opens the workbook stops at a "document in use" question, or
// opens it read-only. Locks that no office holds any more are cleared:
// - a lock naming one of Morrowby's private office profiles that no longer
//   exists (the office was killed or crashed);
// - a lock of a private office whose Morrowby is gone (it died in the middle
//   of an export): that office is ended first.
// A lock of a LibreOffice the user runs, or of a private office of a
// Morrowby that still runs, is never touched: it names who holds the file.
#include "core/program_folder.h"

#include <optional>

namespace morrowby {

// The folder name of every private profile begins with this; this
// program's own continue with "<process id>-<start time>-".
inline const QString PrivateProfilePrefix = QStringLiteral("morrowby-office-");
QString ownProfilePrefix();

// ".~lock.<name>#" beside the workbook.
fs::path lockFileOf(const fs::path& workbook);

// Who a lock file names.
struct LockHolder {
    QString user;  // the office's user name, or the system user
    QString host;  // the machine
    QString since; // when the office opened the file, as the office wrote it
};

// "使用者 …，電腦 …，自 … 起" for a message.
QString lockHolderText(const LockHolder& holder);

// Clears a lock that no office holds any more (see above); gives the holder
// of a lock that stands, nothing when the workbook is free.
std::optional<LockHolder> workbookLockHolder(const fs::path& workbook);

// Clears every lock in the folder that no office holds any more, also those
// of files that are gone (the staged file of a save that an ended office
// left behind).
void removeStaleLocksIn(const fs::path& folder);

// Removes the workbook's lock when it names the profile (an office of this
// program that was ended).
void removeLockOf(const fs::path& workbook, const QString& profile);

// True when a lock of the workbook was found that no office holds, and it
// was removed.
bool removeStaleLock(const fs::path& workbook);

} // namespace morrowby
