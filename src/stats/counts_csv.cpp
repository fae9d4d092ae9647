// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/counts_csv.h"

#include "core/atomic_file.h"
#include "core/count_value.h"
#include "stats/listed_days.h"

#include <QDate>
#include <algorithm>

namespace morrowby {

// The first character is tested on the incoming text, before control characters are replaced, so a
// leading CR still gets its apostrophe and only then becomes U+FFFD.
QString csvField(const QString& text)
{
    // A spreadsheet that opens the file runs a field beginning with one of
    // these as a formula (TAB and CR as well in some); the apostrophe keeps
    // it a text.
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    QString field = !text.isEmpty() && formulaStart.contains(text.front()) ? u'\'' + text : text;
    for (QChar& c : field)
        if (c.category() == QChar::Other_Control && c != u'\t')
            c = QChar::ReplacementCharacter;
    // Quotes are doubled before the outer pair goes on, or that pair would be doubled too: =1,"a"
    // has become '=1,"a" by here and leaves as "'=1,""a""".
    if (field.contains(u',') || field.contains(u'"')) {
        field.replace(u'"', QStringLiteral("\"\""));
        return u'"' + field + u'"';
    }
    return field;
}

QByteArray countsCsv(const std::vector<CsvDay>& days)
{
    const QString crlf = QStringLiteral("\r\n");
    // One named desk puts the column into the heading and into every row, so that all rows keep
    // the same width; a day without a desk then has an empty field there.
    const bool desks = std::any_of(days.begin(), days.end(), [](const CsvDay& d) { return !d.desk.isEmpty(); });
    QString out
        = (desks ? QStringLiteral("日期,台別,題號,問題形容,次數") : QStringLiteral("日期,題號,問題形容,次數")) + crlf;
    for (const CsvDay& day : days)
        for (const DayRecord& r : day.records) {
            QStringList fields{csvField(day.date)};
            if (desks)
                fields << csvField(day.desk);
            fields << csvField(r.number) << csvField(r.text) << countText(r.count);
            out += fields.join(u',') + crlf;
        }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QString isoDayDate(const QString& listedName)
{
    const QDate date = QDate::fromString(listedName.left(10), QStringLiteral("MM-dd-yyyy"));
    // A date that does not exist falls through to the name: 13-40-1999.sco gives 13-40-1999.
    if (date.isValid())
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    QString name = listedName;
    if (name.endsWith(QStringLiteral(".sco"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString csvFileName(const QStringList& listedNames)
{
    if (listedNames.isEmpty())
        return QStringLiteral("counts.csv");
    // First and last go by the order of the list, not by date; a single day stands on both sides,
    // as in 1999-10-15_1999-10-15.csv.
    return isoDayDate(listedNames.first()) + QLatin1Char('_') + isoDayDate(listedNames.last()) + QStringLiteral(".csv");
}

Result<CsvWritten> writeCountsCsv(const ProgramFolder& folder, const QStringList& listedNames, int questions,
                                  const fs::path& target)
{
    std::vector<CsvDay> days;
    CsvWritten written;
    written.problems
        = readListedDays(folder, listedNames, questions, [&](const QString& name, const DayRecords& records) {
              days.push_back({isoDayDate(name), records});
          });
    written.days = int(days.size());
    // Returning before the write leaves an existing target as it was. This is no error: the caller
    // knows it by days being 0.
    if (days.empty())
        return written;
    if (auto failure = writeFileAtomically(target, countsCsv(days)))
        return *failure;
    return written;
}

} // namespace morrowby
