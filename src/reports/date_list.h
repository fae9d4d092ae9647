// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The date list under a ranking (cell A14): the listed days as year/month/day
// joined by ",", where a part equal to the one remembered from the day before
// is left out.
#include <QString>
#include <QStringList>

namespace morrowby {

// Each line begins with a date text (month-day-year, "10-15-1999"), as a day
// file name does. The remembered texts behave as they always have: a month
// from 1 to 9 is remembered with its "/", so the next day repeats it
// ("1999/1/5,1/6"), and years, months and days are compared as texts.
//
// A line whose first ten characters are not a date text of a real day
// (two digits, "-", two digits, "-", four digits) is left out of the list and
// leaves the remembered texts as they were. No lines, or none with a date,
// give the empty text.
QString dateList(const QStringList& lines);

} // namespace morrowby
