// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Dates and times as the program writes them: the date text of day files
// and sheets, the locale's short times, and where today comes from.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

namespace morrowby {

// Two-digit month, two-digit day, four-digit year joined by "-"
// (10-15-1999), whatever the regional settings. It names day files, day
// sheets and log archives.
QString dateText(const QDate& date);

// A time in the locale's short format. Some locales' short formats hold the
// day period "B" (zh_TW: "Bh:mm"), which QLocale prints as a letter; it is
// shown as the locale's 上午/下午 ("AP") instead.
QString shortTimeText(const QLocale& locale, const QTime& time);
// A date and time in the locale's short format, its day period shown as in
// shortTimeText.
QString shortDateTimeText(const QLocale& locale, const QDateTime& time);

// Where a component asks for today: the real clock in the program, a fixed
// day in tests.
using TodayFn = std::function<QDate()>;
TodayFn systemToday();

} // namespace morrowby
