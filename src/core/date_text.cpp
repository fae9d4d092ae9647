#include "date_text.h"

namespace morrowby {

QString dateText(const QDate& date)
{
    return QString::asprintf("%02d-%02d-%04d", date.month(), date.day(), date.year());
}

QString shortTimeText(const QLocale& locale, const QTime& time)
{
    // Letters between single quotes are literal text and stay as they are.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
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
    return locale.toString(time, fixed);
}

TodayFn systemToday()
{
    return [] { return QDate::currentDate(); };
}

} // namespace morrowby
