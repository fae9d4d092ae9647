#pragma once
#include <QDate>
#include <QString>
#include <functional>

namespace morrowby {

// Two-digit month, two-digit day, four-digit year joined by "-"
// (10-15-1999), whatever the regional settings. It names day files, day
// sheets and log archives.
QString dateText(const QDate& date);

// Where a component asks for today: the real clock in the program, a fixed
// day in tests.
using TodayFn = std::function<QDate()>;
TodayFn systemToday();

} // namespace morrowby
