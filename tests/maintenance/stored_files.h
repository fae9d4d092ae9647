// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A report folder of several days for the list rewrite: the template and day
// files of the same questions, each file with counts of its own, and ways to
// read all of them back.
#include "support/temp_program_folder.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace morrowby::test {

// Every file of a folder, by name, with its bytes.
using FolderBytes = std::map<QString, QByteArray>;
FolderBytes folderBytes(const fs::path& folder);
// The same names with the same bytes; otherwise says which differ.
::testing::AssertionResult sameFiles(const FolderBytes& actual, const FolderBytes& expected);

// The counts that `day` of the report folder gives question p: distinct per
// file and per question.
double dayCount(int day, int p);

inline const QStringList DayNames{QStringLiteral("10-12-1999.sco"), QStringLiteral("10-13-1999.sco"),
                                  QStringLiteral("10-14-1999.sco")};

// sample.tx_ and the three day files of DayNames, n questions "問題 1" ...
// The template's counts are 0; day d's counts are dayCount(d, p).
void writeStoredFiles(const TempProgramFolder& dir, int n);

// The records of a file, read whole.
DayRecords recordsOf(const fs::path& path);

} // namespace morrowby::test
