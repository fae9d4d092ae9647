// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_file_bytes.h"

#include "core/plain_file.h"

namespace morrowby {

Failure readDayFileBytes(const fs::path& path, QByteArray& bytes)
{
    return readPlainFile(path, DayFileByteLimit, bytes);
}

Result<QByteArray> readDayFileBytes(const fs::path& path)
{
    return readPlainFile(path, DayFileByteLimit);
}

} // namespace morrowby
