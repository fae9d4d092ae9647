// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A program folder's identity: a random name kept in a small file of the
// folder, so that a folder moved or copied elsewhere keeps it and a press
// journal names the folder it belongs to without naming its path.
#include "core/program_folder.h"

#include <QString>

namespace morrowby {

inline const QString FolderIdentityFileName = QStringLiteral("morrowby-folder-id.txt");

// The folder's identity, made and kept at the first call. Empty when none
// can be written (a read-only folder), or when something else stands at the
// file's name (it is left as it is).
QString folderIdentity(const ProgramFolder& folder);

} // namespace morrowby
