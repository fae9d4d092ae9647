// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Checks of the charts that an export leaves on a sheet of the in-memory office.
#include "reports/cell_address.h"
#include "reports/memory_spreadsheet.h"

#include <gtest/gtest.h>

namespace morrowby::test {

// Exactly one chart on the sheet, of `kind` drawn from `data`, covering no
// cell that the office was asked to fill on that sheet (emptying a block
// before writing is not filling it).
inline void expectOneChartBesideTheTable(const MemoryOffice& office, const MemorySheet& sheet, ChartKind kind,
                                         const QString& data, bool seriesInRows = false)
{
    ASSERT_EQ(sheet.charts.size(), 1u) << sheet.name.toStdString();
    const SheetChart& chart = sheet.charts.front();
    EXPECT_EQ(chart.kind, kind);
    EXPECT_EQ(chart.data, data);
    EXPECT_EQ(chart.seriesInRows, seriesInRows);
    const auto place = parseCellAddress(chart.place);
    ASSERT_TRUE(place) << chart.place.toStdString();
    for (const auto& call : office.calls) {
        const bool emptying = call.arg.isEmpty() || call.arg == QLatin1String("\"\"");
        if (call.op != QLatin1String("Range.Value") || call.sheet != sheet.name || emptying)
            continue;
        const auto written = parseCellAddress(call.address);
        ASSERT_TRUE(written);
        EXPECT_FALSE(blocksOverlap(*place, *written))
            << "the chart at " << chart.place.toStdString() << " covers " << call.address.toStdString();
    }
}

} // namespace morrowby::test
