// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The charts of a sheet in the office: found with the block of their data,
// and drawn beside a table.
#include "reports/cell_address.h"
#include "reports/lo_uno.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XTableCharts.hpp>

#include <utility>
#include <vector>

namespace morrowby::lo {

// The chart objects of a sheet, each with the block that holds all its data
// (an office that reads a chart back from a file may split it per series).
std::vector<std::pair<OUString, CellBlock>> sheetCharts(const Reference<table::XTableCharts>& charts);

Reference<table::XTableCharts> chartsOf(const Reference<sheet::XSpreadsheet>& sheet);

// Draws the chart, removing first every chart whose data share a cell with
// its block.
void putSheetChart(const Reference<sheet::XSpreadsheet>& sheet, const SheetChart& sheetChart);

} // namespace morrowby::lo
