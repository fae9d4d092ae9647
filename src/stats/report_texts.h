// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The row labels of the per-day report: the question texts of the listed day
// files, the last readable file's texts winning.
#include "core/program_folder.h"
#include "core/question_table.h"

#include <QStringList>
#include <array>

namespace morrowby {

using ReportTexts = std::array<QString, TableCapacity>;

// Puts the texts of the first `questions` records of each listed file into
// positions 0 .. questions-1 of `FmtText`. A file that cannot be read leaves
// `FmtText` as it was; one message per such file comes back.
QStringList readReportTexts(const ProgramFolder& folder, const QStringList& days, int questions, ReportTexts& FmtText);

} // namespace morrowby
