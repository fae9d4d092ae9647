// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any selection-list lines give a date list of digits, "/" and ",": one
// entry per line that begins with a real day, the first one whole, each of
// the others that day's year, month and day with some of them left out.
#include "reports/date_list.h"

#include <QDate>
#include <cstdio>
#include <cstdlib>

using namespace morrowby;

namespace {

void check(bool ok, const char* what, const QString& detail = {})
{
    if (!ok) {
        std::fprintf(stderr, "date list: %s %s\n", what, detail.toUtf8().constData());
        std::abort();
    }
}

// The day a line begins with, told apart here without the list's own code.
QDate dayOf(const QString& line)
{
    if (line.size() < 10)
        return {};
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!line[i].isDigit() || line[i].unicode() > '9')
            return {};
    if (line[2] != u'-' || line[5] != u'-')
        return {};
    return QDate(line.mid(6, 4).toInt(), line.mid(0, 2).toInt(), line.mid(3, 2).toInt());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    const QString list = dateList(lines);

    QList<QDate> days;
    for (const QString& line : lines)
        if (const QDate d = dayOf(line); d.isValid())
            days << d;
    if (days.isEmpty()) {
        check(list.isEmpty(), "a list without days", list);
        return 0;
    }
    for (QChar c : list)
        check((c >= u'0' && c <= u'9') || c == u'/' || c == u',', "a character out of place", list);
    const QStringList entries = list.split(u',');
    check(entries.size() == days.size(), "not one entry per day", list);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString y = QString::number(days[i].year()) + u'/';
        const QString m = QString::number(days[i].month()) + u'/';
        const QString d = QString::number(days[i].day());
        if (i == 0) {
            check(entries[i] == y + m + d, "a first entry that is not whole", entries[i]);
            continue;
        }
        bool fits = false;
        for (int leftOut = 0; leftOut < 8; ++leftOut)
            fits = fits
                || entries[i]
                    == (leftOut & 1 ? QString() : y) + (leftOut & 2 ? QString() : m) + (leftOut & 4 ? QString() : d);
        check(fits, "an entry that is not its day", entries[i]);
    }
    return 0;
}
