// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The two rankings: today's top ten from the question table in memory, and
// the sums over chosen day files. Sums and counts are whole numbers wide
// enough for any sum.
#include "core/program_folder.h"
#include "core/question_table.h"

#include <QStringList>
#include <array>
#include <optional>

namespace morrowby {

inline constexpr int RankRows = 10;

// One shown rank: the question text and the count as plain decimal text.
struct RankLine {
    QString text;
    QString count;
    bool operator==(const RankLine&) const = default;
};

using TopTen = std::array<RankLine, RankRows>;

// Counts taken as whole numbers, questions ranked by the exchange sort, texts
// looked up by question number. Ranks beyond the last question stay empty.
TopTen todaysTopTen(const QuestionTable& table);

// The working rows of a multi-day ranking: matched by position in the day
// files; number and text are those of the last file read.
struct DaySums {
    std::array<QString, TableCapacity> number;
    std::array<QString, TableCapacity> text;
    std::array<std::optional<long long>, TableCapacity> sum; // empty until a file adds to it
};

struct SummedRanking {
    TopTen top;
    QStringList problems; // one per listed file left out
};

// Adds up the first `questions` counts of every listed day file that can be
// read, then ranks the rows by the exchange sort.
SummedRanking rankListedDays(const ProgramFolder& folder, const QStringList& days, int questions);

// The ranking of rows already summed (rows 0 .. questions-1 take part).
TopTen rankSums(const DaySums& sums, int questions);

} // namespace morrowby
