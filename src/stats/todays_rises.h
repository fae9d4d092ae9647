// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Today's questions that rise far above their usual: the counts of the
// table against the same questions on the last 20 earlier days of this
// desk's day files.
#include "core/program_folder.h"
#include "core/question_rise.h"
#include "core/question_table.h"
#include "stats/ranking.h"

#include <optional>
#include <vector>

namespace morrowby {

// The day file name of the table's day: the file it came from, or today's
// for a fresh template copy.
QString tableDayName(const QuestionTable& table, const QString& todayText);

// Per question of the table, its rise over the earlier day files; a day
// file that cannot be read is not one of the earlier days.
std::vector<std::optional<Rise>> todaysRises(const ProgramFolder& folder, const QuestionTable& table,
                                             const QString& todayText);

// The question of each of today's ranks, as todaysTopTen ranks them; -1 for none.
std::array<int, RankRows> todaysRankPositions(const QuestionTable& table);

} // namespace morrowby
