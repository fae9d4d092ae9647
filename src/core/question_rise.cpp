// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/question_rise.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace morrowby {

// Takes the newest days from the end of `history`, so the caller must pass it oldest first. For 2,
// 3, 3, 3, 4 the mean is 3 and the deviation about 0.63, which puts the bound near 4.9: a count of
// 5 is a rise.
std::optional<Rise> riseOf(long long now, const std::vector<long long>& history)
{
    const std::size_t from = history.size() > std::size_t(RiseHistoryDays) ? history.size() - RiseHistoryDays : 0;
    const std::size_t n = history.size() - from;
    // The minimum also keeps the divisions by `n` below away from zero.
    if (n < std::size_t(RiseMinimumHistory) || now < RiseMinimumCount)
        return std::nullopt;
    double mean = 0;
    for (std::size_t i = from; i < history.size(); ++i)
        mean += double(history[i]);
    mean /= double(n);
    double spread = 0;
    for (std::size_t i = from; i < history.size(); ++i)
        spread += (double(history[i]) - mean) * (double(history[i]) - mean);
    const double deviation = std::sqrt(spread / double(n));
    // A perfectly even history has deviation 0, so one more than usual is enough: 6 after days of
    // 5 each.
    if (double(now) <= mean + 3 * deviation)
        return std::nullopt;
    return Rise{mean, now};
}

QString riseTip(const Rise& rise, const QString& day)
{
    return QStringLiteral("平常每天約 %1 次，%2 %3 次").arg(qRound64(rise.usual)).arg(day).arg(rise.now);
}

namespace {

QDate dayOf(const QString& name)
{
    return QDate::fromString(name.left(10), QStringLiteral("MM-dd-yyyy"));
}

} // namespace

// Sorts by date, not by name, because month-first names would put January before the December
// preceding it. When `dayName` has no valid date there is no upper bound, and every dated name is
// a candidate.
QStringList daysBefore(const QStringList& days, const QString& dayName)
{
    const QDate until = dayOf(dayName);
    std::vector<std::pair<QDate, QString>> earlier;
    for (const QString& name : days) {
        const QDate date = dayOf(name);
        if (date.isValid() && (!until.isValid() || date < until))
            earlier.emplace_back(date, name);
    }
    std::sort(earlier.begin(), earlier.end());
    QStringList out;
    const std::size_t from = earlier.size() > std::size_t(RiseHistoryDays) ? earlier.size() - RiseHistoryDays : 0;
    for (std::size_t i = from; i < earlier.size(); ++i)
        out << earlier[i].second;
    return out;
}

} // namespace morrowby
