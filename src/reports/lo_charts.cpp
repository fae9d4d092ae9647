// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_charts.h"

#include "reports/lo_range.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart/ChartDataRowSource.hpp>
#include <com/sun/star/chart/ChartLegendPosition.hpp>
#include <com/sun/star/chart/XAxisXSupplier.hpp>
#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/chart/XDiagram.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XTableChart.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace morrowby::lo {

namespace {

// The diagram, title and colours of a chart just added: horizontal bars in
// the program's blue, or one line per series with a legend.
void styleChart(const Reference<chart::XChartDocument>& doc, const SheetChart& sheetChart)
{
    // The chart document is the factory for its own diagram types. The new diagram has to be set
    // on the document before the rest: data source, series colour and axis settings all go to this
    // diagram, and one put in later would not have them.
    Reference<lang::XMultiServiceFactory> factory(doc, UNO_QUERY_THROW);
    const bool bars = sheetChart.kind == ChartKind::Bars;
    Reference<chart::XDiagram> diagram(factory->createInstance(bars ? OUString("com.sun.star.chart.BarDiagram")
                                                                    : OUString("com.sun.star.chart.LineDiagram")),
                                       UNO_QUERY_THROW);
    doc->setDiagram(diagram);
    Reference<beans::XPropertySet> props(diagram, UNO_QUERY_THROW);
    // With ROWS each row of the data is one series, with COLUMNS each column.
    props->setPropertyValue(
        "DataRowSource",
        uno::Any(sheetChart.seriesInRows ? chart::ChartDataRowSource_ROWS : chart::ChartDataRowSource_COLUMNS));
    if (bars) {
        // On a bar diagram of this chart API, "Vertical" set to true lays the bars on their side;
        // false would give upright columns.
        props->setPropertyValue("Vertical", uno::Any(true));
        // Only series 0 gets the fixed colour, so the bars are meant for data with one series. The
        // value is 0xRRGGBB: red 0, green 102, blue 204.
        Reference<beans::XPropertySet>(diagram->getDataRowProperties(0), UNO_QUERY_THROW)
            ->setPropertyValue("FillColor", uno::Any(sal_Int32(0x0066CC)));
        // The first rank on top, as the table reads; every bar keeps its
        // label (the office would leave out every second one that does not
        // fit), on one line.
        Reference<beans::XPropertySet> axis(Reference<chart::XAxisXSupplier>(diagram, UNO_QUERY_THROW)->getXAxis(),
                                            UNO_QUERY_THROW);
        axis->setPropertyValue("ReverseDirection", uno::Any(true));
        axis->setPropertyValue("TextCanOverlap", uno::Any(true));
        axis->setPropertyValue("TextBreak", uno::Any(false));
        // Chinese labels take their size from the Asian font, so the height is set twice. The
        // property is a float, hence 8.0f.
        axis->setPropertyValue("CharHeight", uno::Any(8.0f));
        axis->setPropertyValue("CharHeightAsian", uno::Any(8.0f));
    }
    Reference<beans::XPropertySet> docProps(doc, UNO_QUERY_THROW);
    // One series of bars needs no legend. For lines the legend must be switched on here before
    // getLegend() is asked for it below.
    docProps->setPropertyValue("HasLegend", uno::Any(!bars));
    // Below the lines, where long question texts have the chart's width.
    if (!bars)
        Reference<beans::XPropertySet>(doc->getLegend(), UNO_QUERY_THROW)
            ->setPropertyValue("Alignment", uno::Any(chart::ChartLegendPosition_BOTTOM));
    // Set in both cases, so that an empty title also turns off a title the new chart may have come
    // with.
    docProps->setPropertyValue("HasMainTitle", uno::Any(!sheetChart.title.isEmpty()));
    if (!sheetChart.title.isEmpty())
        Reference<beans::XPropertySet>(doc->getTitle(), UNO_QUERY_THROW)
            ->setPropertyValue("String", uno::Any(ou(sheetChart.title)));
}

} // namespace

// Joins all data ranges of a chart into the smallest block that holds them. Ranges A1:A5 and C1:C5
// give A1:C5, so column B counts as part of the block although no series reads it. The result is a
// finished list, so a caller may remove charts while walking through it.
std::vector<std::pair<OUString, CellBlock>> sheetCharts(const Reference<table::XTableCharts>& charts)
{
    std::vector<std::pair<OUString, CellBlock>> found;
    const uno::Sequence<OUString> names = charts->getElementNames();
    for (const OUString& name : names) {
        Reference<table::XTableChart> chart(charts->getByName(name), UNO_QUERY_THROW);
        const uno::Sequence<table::CellRangeAddress> ranges = chart->getRanges();
        std::optional<CellBlock> all;
        for (const auto& r : ranges) {
            // The office counts columns and rows from 0, a CellBlock from 1: cell A1 is (0, 0)
            // there and (1, 1) here.
            const CellBlock b{r.StartColumn + 1, r.StartRow + 1, r.EndColumn + 1, r.EndRow + 1};
            if (!all)
                all = b;
            else
                all = CellBlock{std::min(all->firstColumn, b.firstColumn), std::min(all->firstRow, b.firstRow),
                                std::max(all->lastColumn, b.lastColumn), std::max(all->lastRow, b.lastRow)};
        }
        // A chart without any data range has no block and is left out, so putSheetChart does not
        // remove it either.
        if (all)
            found.emplace_back(name, *all);
    }
    return found;
}

Reference<table::XTableCharts> chartsOf(const Reference<sheet::XSpreadsheet>& sheet)
{
    return Reference<table::XTableChartsSupplier>(sheet, UNO_QUERY_THROW)->getCharts();
}
// Removes the charts in the way, works out the rectangle and the data ranges, adds the chart under
// a free name and then styles it. The calls go straight to the office and not through
// Session::call, so a deadline covers them only when the caller provides it.
void putSheetChart(const Reference<sheet::XSpreadsheet>& sheet, const SheetChart& sheetChart)
{
    // Both addresses are parsed before the sheet is touched: a bad one throws while the old charts
    // are still there.
    const CellBlock data = parsedBlock(sheetChart.data);
    const CellBlock place = parsedBlock(sheetChart.place);
    const Reference<table::XTableCharts> charts = chartsOf(sheet);
    for (const auto& [name, block] : sheetCharts(charts))
        if (blocksOverlap(block, data))
            charts->removeByName(name);

    // The corners of the cells it covers, in 1/100 mm.
    awt::Point from, to;
    // The position of a cell is its top left corner, so the size of the last cell is needed to
    // reach the far corner of the block.
    awt::Size last;
    Reference<beans::XPropertySet> first(sheet->getCellByPosition(place.firstColumn - 1, place.firstRow - 1),
                                         UNO_QUERY_THROW);
    Reference<beans::XPropertySet> end(sheet->getCellByPosition(place.lastColumn - 1, place.lastRow - 1),
                                       UNO_QUERY_THROW);
    first->getPropertyValue("Position") >>= from;
    end->getPropertyValue("Position") >>= to;
    end->getPropertyValue("Size") >>= last;
    // For a first cell at (2000, 1000) and a last cell at (8000, 5000) that is 2000 wide and 500
    // high, the width is 8000 + 2000 - 2000 = 8000 and the height 5000 + 500 - 1000 = 4500.
    const awt::Rectangle rect(from.X, from.Y, to.X + last.Width - from.X, to.Y + last.Height - from.Y);
    const sal_Int16 sheetIndex
        = Reference<sheet::XCellRangeAddressable>(sheet, UNO_QUERY_THROW)->getRangeAddress().Sheet;
    // A strip of the data block, over its full width, between two sheet rows counted from 1.
    const auto rows = [&](int top, int bottom) {
        table::CellRangeAddress range;
        range.Sheet = sheetIndex;
        range.StartColumn = data.firstColumn - 1;
        range.StartRow = top - 1;
        range.EndColumn = data.lastColumn - 1;
        range.EndRow = bottom - 1;
        return range;
    };
    // The heading row and the chosen rows, or the whole block.
    std::vector<table::CellRangeAddress> ranges;
    // The chosen rows are row numbers of the sheet, not offsets into the block. For data in A1:D10
    // and rows 3 and 5 the ranges are A1:D1, A3:D3 and A5:D5. The heading row goes first because
    // the chart reads its labels from the first row.
    if (sheetChart.seriesRows.empty()) {
        ranges.push_back(rows(data.firstRow, data.lastRow));
    } else {
        ranges.push_back(rows(data.firstRow, data.firstRow));
        for (int row : sheetChart.seriesRows)
            ranges.push_back(rows(row, row));
    }
    // Takes the lowest free number: with Morrowby1 and Morrowby3 on the sheet the new chart
    // becomes Morrowby2. The empty name only makes the loop run a first time.
    OUString name;
    for (int n = 1; name.isEmpty() || charts->hasByName(name); ++n)
        name = ou(QStringLiteral("Morrowby%1").arg(n));
    charts->addNewByName(name, rect, uno::Sequence<table::CellRangeAddress>(ranges.data(), sal_Int32(ranges.size())),
                         true, true);
    // addNewByName returns nothing, so the new chart is fetched by its name; the object embedded
    // in it is the chart document to style.
    Reference<document::XEmbeddedObjectSupplier> embedded(charts->getByName(name), UNO_QUERY_THROW);
    styleChart(Reference<chart::XChartDocument>(embedded->getEmbeddedObject(), UNO_QUERY_THROW), sheetChart);
}

} // namespace morrowby::lo
