// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/report_texts.h"

#include "stats/listed_days.h"

#include <algorithm>

namespace morrowby {

QStringList readReportTexts(const ProgramFolder& folder, const QStringList& days, int questions, ReportTexts& FmtText)
{
    const int n = std::clamp(questions, 0, TableCapacity);
    DayRecordsReader reader;
    const QStringList problems
        = readListedDays(folder, days, n, reader, [](const DayRecordsReader&) { return Failure{}; });
    // Only the last file's texts are shown: only they are decoded.
    if (reader.hasKept())
        for (int q = 0; q < n; ++q)
            FmtText[q] = reader.keptText(q);
    return problems;
}

} // namespace morrowby
