#pragma once
// An office that ends without closing its documents (killed, crashed) leaves
// their lock files behind, and the next office that opens the workbook stops
// at a "document in use" question that nobody answers. A lock is stale when
// it names one of Morrowby's private office profiles that no longer exists;
// only such a lock is removed, never one of a LibreOffice the user runs.
#include "core/program_folder.h"

namespace morrowby {

// The folder name of every private profile begins with this.
inline const QString PrivateProfilePrefix = QStringLiteral("morrowby-office-");

// ".~lock.<name>#" beside the workbook.
fs::path lockFileOf(const fs::path& workbook);

// True when a stale lock of the workbook was found and removed.
bool removeStaleLock(const fs::path& workbook);

} // namespace morrowby
