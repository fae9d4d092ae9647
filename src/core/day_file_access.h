// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The file system as the team view reads the desks' folders: listing a
// report folder, the stamp of a day file, reading one. Tests and benchmarks
// put a slow drive behind it; the program reads the disk.
#include "core/day_records_reader.h"
#include "core/file_stamp.h"
#include "core/native_file.h"
#include "core/result.h"

#include <QStringList>
#include <memory>
#include <string>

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
    // The stamps of the files of one folder, asked for one after another on
    // one thread: a repeated ranking asks for thousands and reads none.
    class FolderStamps {
    public:
        virtual ~FolderStamps() = default;
        virtual FileStamp stamp(const NativePath& name) = 0;
    };
    // `folder` ends in "/".
    virtual std::unique_ptr<FolderStamps> stampsOf(const NativePath& folder);
    // The first `count` records of a day file, into `reader` (a path as a
    // string: building an fs::path per day file costs more than the call).
    virtual Failure read(DayRecordsReader& reader, const NativePath& path, int count);
};

} // namespace morrowby
