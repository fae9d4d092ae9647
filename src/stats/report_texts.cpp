#include "report_texts.h"

#include "listed_days.h"

#include <algorithm>

namespace morrowby {

QStringList readReportTexts(const ProgramFolder& folder, const QStringList& days, int questions,
                            ReportTexts& FmtText)
{
    const int n = std::clamp(questions, 0, TableCapacity);
    return readListedDays(folder, days, n, [&](const DayRecords& records) {
        for (int q = 0; q < n; ++q)
            FmtText[q] = records[q].text;
    });
}

} // namespace morrowby
