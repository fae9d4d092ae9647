// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A list of files in a message that fits on the screen: the first few lines,
// then how many more, with the whole list written to a text file that the
// message names.
#include "core/program_folder.h"

#include <QStringList>

namespace morrowby {

inline constexpr int ListedInMessage = 20;

// The lines, one per file; past ListedInMessage of them, "…還有 N 個檔案" and
// the whole list written to `listFile` (UTF-8 text), whose path is named.
QString fileListText(const QStringList& lines, const fs::path& listFile);

} // namespace morrowby
