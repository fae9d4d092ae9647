// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading the day files that a selection list names. A file that cannot be
// opened, cannot be read or is too short is left out and reported by name;
// the others are still read.
#include "core/day_records_reader.h"
#include "core/listed_day.h"

#include <QStringList>
#include <functional>

namespace morrowby {

// Reads the first `questions` records of each listed file in list order and
// hands the complete ones to `use` with their listed name. Gives one message
// per file left out.
QStringList readListedDays(const ProgramFolder& folder, const QStringList& names, int questions,
                           const std::function<void(const QString& name, const DayRecords&)>& use);
// The same through `reader`, for the ranking and the report, which need the
// counts of every file but the texts of the last one only: `use` gets the
// reader with the file just read; a file that `use` takes (no message back)
// becomes the reader's kept file.
QStringList readListedDays(const ProgramFolder& folder, const QStringList& names, int questions,
                           DayRecordsReader& reader, const std::function<Failure(const DayRecordsReader&)>& use);

// The one message after a computation that names every file left out; empty
// when every file was read.
QString unreadDaysMessage(const QStringList& problems, const QString& consequence);

} // namespace morrowby
