// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The question list editor's changes to its working copy. They touch no
// file; the save carries them into the stored files afterwards.
#include "core/question_table.h"
#include "core/result.h"

#include <array>
#include <vector>

namespace morrowby {

// For each entry of the working copy, the position it held in the question
// table when the editor opened; -1 for a question added since. The save
// needs it after a deletion, when texts alone cannot tell questions apart.
using EntryOrigins = std::array<int, TableCapacity>;

// Copies positions 0 .. QuesCount-1 of the table into the working copy.
void setupWorkingCopy(WorkingCopy& edit, const QuestionTable& table, EntryOrigins& origins);

// Appends a question numbered EditCount + 1 with count 0. Refused, with no
// change, when the copy is full or the text does not fit a day file.
Failure appendQuestion(WorkingCopy& edit, EntryOrigins& origins, const QString& text);

// Removes the entries at the given positions, closes the gaps in order and
// renumbers 1, 2, 3 ... Positions outside the copy are ignored. Returns how
// many entries were removed.
int deleteEntries(WorkingCopy& edit, EntryOrigins& origins, const std::vector<int>& positions);

// The positions of the entries in use, as the save wants them after a deletion.
std::vector<int> keptPositions(const WorkingCopy& edit, const EntryOrigins& origins);

// The entry behind a row: the number it shows minus 1, or -1 when the row
// shows no entry of the copy.
int entryOfRow(const WorkingCopy& edit, const QString& shownNumber);

} // namespace morrowby
