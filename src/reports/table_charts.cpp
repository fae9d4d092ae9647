// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/table_charts.h"

#include "reports/cell_address.h"
#include "reports/report_export.h"
#include "core/question_table.h"

#include <algorithm>

namespace morrowby {

namespace {

// Eight columns wide, from row 2 down to `lastRow`, starting one empty
// column after `lastTableColumn`.
QString besideTable(int lastTableColumn, int lastRow)
{
    const int first = lastTableColumn + 2;
    return blockAddress({first, 2, first + 7, lastRow});
}

} // namespace

SheetChart rankingChart()
{
    // Rows 2 to 13, so the date list in A14 stays in view.
    return {ChartKind::Bars, QStringLiteral("B2:C12"), false, besideTable(3, 13), QStringLiteral("Morrowby累積排行")};
}

std::optional<SheetChart> daySheetChart(int questions, const QString& today)
{
    if (questions < 1)
        return std::nullopt;
    const int n = std::min(questions, int(TableCapacity));
    return SheetChart{ChartKind::Bars, QStringLiteral("B2:C%1").arg(n + 2), false, besideTable(3, 20),
                      QStringLiteral("Morrowby(") + today + QLatin1Char(')')};
}

std::optional<SheetChart> reportChart(int questions, int days)
{
    if (questions < 1 || days < 1)
        return std::nullopt;
    const int n = std::min(questions, int(TableCapacity));
    const int lastDay = 1 + std::min(days, ReportMaxDays);
    return SheetChart{ChartKind::Lines, blockAddress({1, 2, lastDay, n + 2}), true, besideTable(lastDay, 20),
                      QStringLiteral("Morrowby")};
}

} // namespace morrowby
