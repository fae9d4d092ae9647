// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A day file keeps the question table of one day: one record per question
// and line, `"number","text",count` ended by CR LF, in code page 950. The
// question list template (sample.tx_) has the same format.
#include "core/count_value.h"
#include "core/program_folder.h"
#include "core/question_table.h"
#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace morrowby {

struct DayRecord {
    QString number;
    bool numberQuoted = true; // the editor writes the numbers it assigned bare
    QString text;
    CountValue count;
};

using DayRecords = std::vector<DayRecord>;

// What a read found: the records up to the first problem, and the problem.
struct DayFileContent {
    DayRecords records;
    Failure problem;
};

// Reads a whole file the way a load does: counts its lines first (at most
// 51), then reads that many records. Any fault of the format is an error that
// names the file and the line.
Result<DayRecords> readDayFile(const fs::path& path);

// Reads only the first `count` records, as the windows that know the number
// of questions beforehand do; what follows them is not looked at. A file with
// fewer records gives the ones it has and a problem.
DayFileContent readDayRecords(const fs::path& path, int count);

// The same two reads over bytes already in memory; `fileName` names the file
// in messages. `count` < 0 reads the whole file with its line count first.
DayFileContent parseDayFile(QByteArrayView bytes, const QString& fileName, int count = -1);

// A text fits a record when it holds no double quote and no line break
// (there is no escape) and code page 950 can hold every character.
Failure checkQuestionText(const QString& text);

// The bytes of a day file, or an error naming the record that does not fit.
Result<QByteArray> encodeDayFile(const DayRecords& records);

// Writes the records beside the file and renames them over it once complete.
Failure writeDayFile(const fs::path& path, const DayRecords& records);

// Positions 0 .. QuesCount-1 of the table as records (numbers quoted).
DayRecords tableRecords(const QuestionTable& table);

} // namespace morrowby
