// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading the bytes of a file named like a day file without being trapped by
// what stands under that name: a FIFO or a device would block the read or
// never end, a huge file would take all memory, and a link is refused as
// everywhere in the report folder (plain_file.h). Only a regular file of at
// most DayFileByteLimit bytes is read.
#include "core/program_folder.h"
#include "core/result.h"

#include <QByteArray>

namespace morrowby {

// A day file holds at most 51 records; a real one is about 3 KB. The bound
// leaves room for 51 question texts of some 20 KB each, far beyond any text a
// row can show, reads in well under a millisecond and is the bound of the
// list editor's rewrite. The writer refuses to write more, so every file it
// writes reads back.
inline constexpr qsizetype DayFileByteLimit = 1 << 20;

// Reads the whole file into `bytes` (its capacity is reused from call to
// call); on failure `bytes` is unspecified and the message names the file.
Failure readDayFileBytes(const fs::path& path, QByteArray& bytes);
Result<QByteArray> readDayFileBytes(const fs::path& path);

} // namespace morrowby
