// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/press_hours.h"

namespace morrowby {

// Counts the plus and minus entries of one local day into 24 hour slots, for one list of entries
// and then summed over the folder's journal files. A journal that cannot be read adds its error
// text and no counts, so the hours may cover only some of the files.
HourCounts pressesPerHour(const std::vector<JournalEntry>& entries, const QDate& day)
{
    HourCounts hours{};
    for (const JournalEntry& e : entries) {
        if (e.kind != JournalKind::Plus && e.kind != JournalKind::Minus)
            continue;
        // Date and hour are taken after conversion: at UTC+8, 23:30 UTC counts for the next day in
        // hour 7.
        const QDateTime local = e.time.toLocalTime();
        if (local.date() == day)
            ++hours[std::size_t(local.time().hour())];
    }
    return hours;
}

DayPresses readPressesPerHour(const ProgramFolder& folder, const QDate& day)
{
    DayPresses presses;
    for (const fs::path& file : journalFiles(folder)) {
        const auto content = readJournal(file);
        if (!content) {
            presses.problems << content.error();
            continue;
        }
        const HourCounts some = pressesPerHour(content->entries, day);
        for (std::size_t h = 0; h < some.size(); ++h)
            presses.hours[h] += some[h];
    }
    return presses;
}

} // namespace morrowby
