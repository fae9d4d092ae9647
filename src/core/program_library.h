// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Parts of the program that only some windows need (the office bridge, the
// clip player) are libraries of their own, opened the first time they are
// needed, so that starting the program pays for neither.
#include <QString>

namespace morrowby {

// The entry point `symbol` of the program's library `baseName` (for example
// "morrowby_office"), looked for beside the executable, in ../lib/morrowby
// (an installed or unpacked package) and in the build tree; the library is
// opened once and stays open. Null with `error` set when it cannot be found
// or opened.
void* programLibraryEntry(const QString& baseName, const char* symbol, QString* error);

} // namespace morrowby
