// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/table_charts.h"

#include "reports/cell_address.h"
#include "reports/report_export.h"
#include "core/question_table.h"

#include <QDate>

#include <algorithm>
#include <numeric>
#include <vector>

namespace morrowby {

namespace {

// Eight columns wide, from row 2 down to `lastRow`, starting one empty
// column after `lastTableColumn`.
QString besideTable(int lastTableColumn, int lastRow)
{
    const int first = lastTableColumn + 2;
    return blockAddress({first, 2, first + 7, lastRow});
}

QString titleOfDays(const QString& name, const QStringList& days)
{
    std::vector<QDate> dates;
    for (const QString& day : days)
        if (const QDate d = QDate::fromString(day.left(10), QStringLiteral("MM-dd-yyyy")); d.isValid())
            dates.push_back(d);
    if (dates.empty())
        return name;
    const auto [first, last] = std::minmax_element(dates.begin(), dates.end());
    const QString text = QStringLiteral("MM-dd-yyyy");
    if (*first == *last)
        return name + u' ' + first->toString(text);
    return QStringLiteral("%1 %2 至 %3").arg(name, first->toString(text), last->toString(text));
}

} // namespace

QString rankingChartTitle(const QStringList& days)
{
    return titleOfDays(QStringLiteral("累積排行"), days);
}

QString reportChartTitle(const QStringList& days)
{
    return titleOfDays(QStringLiteral("問題報表"), days);
}

SheetChart rankingChart(const QStringList& days)
{
    // Two rows of height for every bar, so that the office keeps every
    // label (it leaves out every second one that does not fit).
    return {ChartKind::Bars, QStringLiteral("B2:C12"), false, besideTable(3, 25), rankingChartTitle(days)};
}

std::optional<SheetChart> daySheetChart(int questions, const QString& today)
{
    if (questions < 1)
        return std::nullopt;
    const int n = std::min(questions, int(TableCapacity));
    // Two rows of height for every bar, so that each keeps its label.
    return SheetChart{ChartKind::Bars, QStringLiteral("B2:C%1").arg(n + 2), false,
                      besideTable(3, std::max(20, 2 * n + 5)), QStringLiteral("Morrowby(") + today + QLatin1Char(')')};
}

std::optional<SheetChart> reportChart(int questions, const QStringList& days, const std::vector<double>& totals)
{
    if (questions < 1 || days.isEmpty())
        return std::nullopt;
    const int n = std::min(questions, int(TableCapacity));
    const int lastDay = 1 + std::min(int(days.size()), ReportMaxDays);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const auto total = [&](int q) { return std::size_t(q) < totals.size() ? totals[std::size_t(q)] : 0.0; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return total(a) > total(b); });
    order.resize(std::min<std::size_t>(order.size(), 10));
    std::vector<int> rows;
    for (int q : order)
        rows.push_back(q + 3);
    return SheetChart{ChartKind::Lines,         blockAddress({1, 2, lastDay, n + 2}),         true,
                      besideTable(lastDay, 20), reportChartTitle(days.mid(0, ReportMaxDays)), rows};
}

} // namespace morrowby
