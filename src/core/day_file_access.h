// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The file system as the team view reads the desks' folders: listing a
// report folder, the stamp of a day file, reading one. Tests and benchmarks
// put a slow drive behind it; the program reads the disk.
#include "core/day_records_reader.h"
#include "core/file_stamp.h"
#include "core/result.h"

#include <QStringList>

namespace morrowby {

class DayFileAccess {
public:
    virtual ~DayFileAccess() = default;
    // The day files (*.sco, any case) of a report folder, sorted by name as
    // the file list shows them; an error when the folder is missing or
    // cannot be read.
    virtual Result<QStringList> listDays(const fs::path& report);
    // The question texts of a template (sample.tx_), in order.
    virtual Result<QStringList> questionTexts(const fs::path& templateFile);
    virtual FileStamp stamp(const fs::path& path);
    // The first `count` records of a day file, into `reader`.
    virtual Failure read(DayRecordsReader& reader, const fs::path& path, int count);
};

} // namespace morrowby
