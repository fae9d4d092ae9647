// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The names in a selection list of day files, as the report folder's file
// list showed them. The ranking and the report read the same files by the
// same rule: any plain file name is taken (blanks, ":" or "?" included, as
// the folder may hold them); a name with a folder part, "." or ".." is
// refused, so a list never reaches outside the report folder.
#include "core/program_folder.h"
#include "core/result.h"

#include <QString>

namespace morrowby {

// Why a listed name is refused, or nothing for a plain file name. (The
// ranking checks the names this way and reads through a reader that refuses
// links itself: building a path per name costs more than reading the day.)
Failure listedNameProblem(const QString& name);

// The path of a listed name in the report folder, or why it is refused.
Result<fs::path> listedDayPath(const ProgramFolder& folder, const QString& name);

} // namespace morrowby
