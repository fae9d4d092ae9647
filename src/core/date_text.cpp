#include "date_text.h"

namespace morrowby {

QString dateText(const QDate& date)
{
    return QString::asprintf("%02d-%02d-%04d", date.month(), date.day(), date.year());
}

TodayFn systemToday()
{
    return [] { return QDate::currentDate(); };
}

} // namespace morrowby
