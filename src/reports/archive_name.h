// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The name that the operator gives an archived workbook becomes a file name
// in the archive folder, so it is taken only when it is a plain file name
// that both Windows and Linux can hold.
#include "core/program_folder.h"
#include "core/result.h"

#include <QString>

namespace morrowby {

// What is wrong with the name as the name of a file (".xls" is added to it),
// in words for the operator; nothing when it fits. Refused: a path separator
// or any of \ / : * ? " < > |, control characters, "." and "..", blanks at
// either end, a device name that Windows reserves (CON, NUL, COM1 ...), and a
// file name longer than 255 bytes in UTF-8.
Failure archiveNameProblem(const QString& name);

// The archived workbook `archiveFolder`/<name>.xls, or the message that says
// why the name cannot be used.
Result<fs::path> archivePath(const fs::path& archiveFolder, const QString& name);

// An archive never replaces another: `wanted` when nothing stands at that
// name, else the first free "<name>-2.xls", "<name>-3.xls", ...
fs::path freeArchivePath(const fs::path& wanted);

// "<folder> 資料夾中已有 <wanted>，…改存成 <taken>。" when the name had to
// change, for `what` (the workbook archived); empty when it did not.
QString renamedArchiveNote(const fs::path& wanted, const fs::path& taken, const QString& what);

} // namespace morrowby
