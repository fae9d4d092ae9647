// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The counts of chosen days as a CSV table for other programs: one row per
// day and question (日期, 題號, 問題形容, 次數), UTF-8 with a byte-order mark so
// that spreadsheet programs take the Chinese texts as such, CR LF after every
// row, a field quoted when it holds a comma or a quote. No field can run as
// a formula where the file is opened: one that begins with =, +, -, @, TAB
// or CR is given a leading apostrophe, and control characters other than
// TAB become U+FFFD (a question text holds no line break). Counts stay
// numbers.
#include "core/day_file.h"
#include "core/program_folder.h"
#include "core/result.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace morrowby {

struct CsvDay {
    QString date; // yyyy-MM-dd
    DayRecords records;
    QString desk = {}; // the desk the day comes from, when the table covers several
};

// With a desk named on any day, a column 台別 follows 日期.
QByteArray countsCsv(const std::vector<CsvDay>& days);

// One text field, neutralised as above and quoted as RFC 4180 does.
QString csvField(const QString& text);

// A listed day file's date as yyyy-MM-dd ("10-15-1999.sco" gives
// 1999-10-15); a name that does not begin with a date gives the name
// without its ".sco".
QString isoDayDate(const QString& listedName);

// The proposed file name: <first day>_<last day>.csv.
QString csvFileName(const QStringList& listedNames);

struct CsvWritten {
    int days = 0;         // days written
    QStringList problems; // one per listed file left out
};

// Reads the first `questions` records of every listed day and writes the
// table to `target` beside it, renamed over it once complete. A day that
// cannot be read is left out and named; when none can be read nothing is
// written. An error only when the file could not be written.
Result<CsvWritten> writeCountsCsv(const ProgramFolder& folder, const QStringList& listedNames, int questions,
                                  const fs::path& target);

} // namespace morrowby
