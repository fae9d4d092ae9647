// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/program_folder.h"

namespace morrowby {

fs::path toPath(const QString& text)
{
#ifdef _WIN32
    return fs::path(text.toStdWString());
#else
    return fs::path(text.toUtf8().toStdString());
#endif
}

// A name whose bytes are not UTF-8 shows its odd bytes as U+FFFD instead of
// throwing.
QString toQString(const fs::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QString::fromUtf8(path.native());
#endif
}

} // namespace morrowby
