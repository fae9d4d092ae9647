// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The trend over chosen days: for the questions of the per-day report, the
// count of every day in list order, and the ten questions with the highest
// totals (ranked as the multi-day ranking ranks them), one line each.
#include "core/program_folder.h"
#include "core/question_table.h"

#include <QStringList>
#include <array>
#include <vector>

namespace morrowby {

struct TrendLine {
    QString text;                  // the report's row label of the question
    std::vector<long long> counts; // one per day read, in list order
    long long total = 0;
};

struct DayTrend {
    QStringList days;             // the dates of the days read, as listed
    std::vector<TrendLine> lines; // highest total first, at most ten
    QStringList problems;         // one per listed file left out
};

// The ten lines with the highest totals, highest first, ranked as the
// multi-day ranking ranks them.
std::vector<TrendLine> highestTotals(std::vector<TrendLine> lines);

// `labels` are the report's row labels (FmtText); where one is empty the
// text of the last day read names the line.
DayTrend trendOfListedDays(const ProgramFolder& folder, const QStringList& listedNames, int questions,
                           const std::array<QString, TableCapacity>& labels);

} // namespace morrowby
