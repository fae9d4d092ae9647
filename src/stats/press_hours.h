// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Today's presses per hour of the day, from the press journal: every "+"
// and "-" that the journal holds with a time of that day counts once in
// the hour of its local time. An undo, a redo or the toolbox reset is no
// press.
#include "core/press_journal.h"

#include <QDate>
#include <array>

namespace morrowby {

using HourCounts = std::array<int, 24>;

HourCounts pressesPerHour(const std::vector<JournalEntry>& entries, const QDate& day);

struct DayPresses {
    HourCounts hours{};
    QStringList problems; // journals that could not be read
};

// Reads the journal and the journals kept aside.
DayPresses readPressesPerHour(const ProgramFolder& folder, const QDate& day);

} // namespace morrowby
