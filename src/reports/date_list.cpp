// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/date_list.h"

#include <QDate>
#include <optional>

namespace morrowby {

namespace {

struct DateParts {
    QString year, month, day; // decimal, without leading zeros
};

bool digits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<DateParts> dateParts(const QString& line)
{
    if (line.size() < 10)
        return std::nullopt;
    const QStringView t = QStringView(line).left(10);
    if (t[2] != u'-' || t[5] != u'-' || !digits(t.mid(0, 2)) || !digits(t.mid(3, 2)) || !digits(t.mid(6, 4)))
        return std::nullopt;
    const int month = t.mid(0, 2).toInt();
    const int day = t.mid(3, 2).toInt();
    const int year = t.mid(6, 4).toInt();
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return DateParts{QString::number(year), QString::number(month), QString::number(day)};
}

// The piece written for a part: its text and the separator when it differs
// from the remembered text, nothing otherwise.
QString piece(const QString& text, const QString& remembered, const QString& separator)
{
    return text != remembered ? text + separator : QString();
}

// The remembered text is cut from the piece, so a one-digit month keeps its
// "/" and never equals the next month text.
QString remember(const QString& piece, const QString& text, int width)
{
    return piece.isEmpty() ? text : piece.left(width);
}

} // namespace

QString dateList(const QStringList& lines)
{
    QString y, m, d, list;
    for (const QString& line : lines) {
        const auto parts = dateParts(line);
        if (!parts)
            continue;
        const QString yp = piece(parts->year, y, QStringLiteral("/"));
        const QString mp = piece(parts->month, m, QStringLiteral("/"));
        const QString dp = piece(parts->day, d, QString());
        list += u',' + yp + mp + dp;
        y = remember(yp, parts->year, 4);
        m = remember(mp, parts->month, 2);
        d = remember(dp, parts->day, 2);
    }
    return list.mid(1);
}

} // namespace morrowby
