// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The help text 請先讀我.txt of the program folder, as the help window shows
// it: every line appended after a CR LF, so the text begins with an empty line.
#include "core/program_folder.h"
#include "core/result.h"

namespace morrowby {

inline const QString HelpFileName = QStringLiteral("請先讀我.txt");

// The file is plain text in code page 950 (UTF-8 when it starts with a
// byte-order mark).
Result<QString> readHelpText(const fs::path& path);

// What the help window shows when the file cannot be read.
QString missingHelpText(const QString& reason);

} // namespace morrowby
