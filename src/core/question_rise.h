// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A question that is suddenly asked far more than usual (an outage, a
// confusing mailing): its count on a day is above its mean plus three
// standard deviations over the last 20 earlier days that have a day file,
// and at least 5.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace morrowby {

inline constexpr int RiseHistoryDays = 20;
inline constexpr long long RiseMinimumCount = 5;
// Fewer earlier days say too little about what is usual.
inline constexpr int RiseMinimumHistory = 5;

struct Rise {
    double usual = 0; // the mean of the earlier days
    long long now = 0;
};

// `history`: the question's count on each earlier day (at most the last 20 are taken).
std::optional<Rise> riseOf(long long now, const std::vector<long long>& history);

// "平常每天約 3 次，今天 14 次"; `day` names the day ("今天", or its date).
QString riseTip(const Rise& rise, const QString& day);

// Of `days` (day file names, month first), the last `RiseHistoryDays` that
// come before `dayName` in the calendar, oldest first. A name that does not
// begin with a date is not a day.
QStringList daysBefore(const QStringList& days, const QString& dayName);

} // namespace morrowby
