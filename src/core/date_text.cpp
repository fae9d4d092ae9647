// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/date_text.h"

namespace morrowby {

QString dateText(const QDate& date)
{
    return QString::asprintf("%02d-%02d-%04d", date.month(), date.day(), date.year());
}

namespace {

// Qt 6.4 prints CLDR's day period "B" as the letter itself: take the
// locale's 上午/下午 ("AP") for it. Letters between single quotes are
// literal text and stay as they are.
QString withDayPeriodAsText(const QString& format)
{
    QString fixed;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u'B')
            fixed += QStringLiteral("AP");
        else
            fixed += c;
    }
    return fixed;
}

} // namespace

QString shortTimeText(const QLocale& locale, const QTime& time)
{
    return locale.toString(time, withDayPeriodAsText(locale.timeFormat(QLocale::ShortFormat)));
}

QString shortDateTimeText(const QLocale& locale, const QDateTime& time)
{
    return locale.toString(time, withDayPeriodAsText(locale.dateTimeFormat(QLocale::ShortFormat)));
}

TodayFn systemToday()
{
    return [] { return QDate::currentDate(); };
}

} // namespace morrowby
