// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Why a file operation failed, in words an operator can act on: the common
// causes in the interface's language, the system's own text for the rest.
#include "core/program_folder.h"

#include <QString>

namespace morrowby {

// The cause behind an errno value, without the path.
QString fileErrorReason(int error);

// "<what> <path>：<cause>", for example 無法建立檔案 /x/Report/a.sco：磁碟已滿。
QString fileErrorText(const QString& what, const fs::path& path, int error);

} // namespace morrowby
