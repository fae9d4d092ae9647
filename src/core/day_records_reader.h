// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reads the first N records of one day file after another, the way the
// ranking and the report read the chosen days: into buffers kept from file
// to file, by the fast way (written_day_records.h) when the bytes are in the
// written form, by the full parser otherwise, so that every record and every
// message is the one readDayRecords gives. Texts are decoded only when asked
// for, and only those of the file last kept.
#include "core/day_file.h"
#include "core/native_file.h"
#include "core/written_day_records.h"

#include <QByteArray>

namespace morrowby {

class DayRecordsReader {
public:
    // Reads the first `count` records (0 .. 51) of the file. On failure the
    // message names the file; the records before the fault are still there.
    Failure read(const fs::path& path, int count);
    // The same without building a path, which costs more than reading a day.
    Failure read(const NativePathChar* path, int count);

    // The records of the file just read.
    int size() const;
    CountValue count(int i) const;

    // The file just read becomes the kept one: its numbers and texts stay
    // readable through later reads, until the next keep().
    void keep();
    bool hasKept() const { return kept_ >= 0; }
    QString keptNumber(int i) const;
    QString keptText(int i) const;

private:
    struct Slot {
        QByteArray bytes; // its first `size` bytes are the file; the rest is room for the next
        qsizetype size = 0;
        QByteArrayView file() const { return {bytes.constData(), size}; }
        bool fast = false;
        WrittenRecords spans; // when fast
        DayRecords records;   // when read by the full parser
    };
    Slot slots_[2];
    int latest_ = 0;
    int kept_ = -1;
};

} // namespace morrowby
