// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/lo_worksheet.h"

#include "reports/lo_charts.h"
#include "reports/lo_range.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart/ChartDataRowSource.hpp>
#include <com/sun/star/chart/XChartDataArray.hpp>
#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/chart/XDiagram.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>

namespace morrowby::lo {

// Carries out worksheet operations on a sheet of an open workbook through UNO interfaces queried
// from the sheet and its model. Apart from range(), each operation first runs the session's
// check() and then does its UNO work inside the session's call(), under a text that names the
// step. Column letters are turned into numbers between the two, so a bad column is refused before
// the sheet is touched. Ranges and the drawing of charts are handed on to their own helpers, and
// chart reading walks the list that sheetCharts() returns.
LoWorksheet::LoWorksheet(std::shared_ptr<Session> session, Reference<frame::XModel> model,
                         Reference<sheet::XSpreadsheet> sheet)
    : session_(std::move(session)), model_(std::move(model)), sheet_(std::move(sheet))
{
}

QString LoWorksheet::name() const
{
    session_->check();
    return session_->call(QStringLiteral("讀取工作表名稱"),
                          [&] { return qs(Reference<container::XNamed>(sheet_, UNO_QUERY_THROW)->getName()); });
}

void LoWorksheet::setName(const QString& name)
{
    // The name is read back after it is set, and any difference, even in case alone, counts as a
    // failed rename. Success therefore means that the sheet carries exactly the requested name.
    session_->check();
    session_->call(QStringLiteral("工作表改名為 %1").arg(name), [&] {
        Reference<container::XNamed> named(sheet_, UNO_QUERY_THROW);
        named->setName(ou(name));
        if (qs(named->getName()) != name)
            throw SpreadsheetError(QStringLiteral("工作表無法改名為「%1」").arg(name));
    });
}

void LoWorksheet::activate()
{
    session_->check();
    session_->call(QStringLiteral("切換工作表"), [&] {
        // The active sheet belongs to the view and not to the document, so it is set on the
        // model's current controller. A controller that is no spreadsheet view makes the query
        // throw.
        Reference<sheet::XSpreadsheetView> view(model_->getCurrentController(), UNO_QUERY_THROW);
        view->setActiveSheet(sheet_);
    });
}

std::unique_ptr<Range> LoWorksheet::range(const QString& address)
{
    return makeRange(session_, sheet_, address);
}

void LoWorksheet::setColumnWidth(const QString& column, double characters)
{
    session_->check();
    const int n = columnNumber(column);
    // Zero is the answer for letters that name no column. Without this test the lookup below would
    // ask for index -1.
    if (n == 0)
        throw SpreadsheetError(QStringLiteral("欄名無效：") + column);
    session_->call(QStringLiteral("設定欄寬"), [&] {
        Reference<table::XColumnRowRange> cr(sheet_, UNO_QUERY_THROW);
        // Column numbers start at 1 and UNO indexes at 0, so column 3 is fetched with index 2.
        Reference<beans::XPropertySet> col(cr->getColumns()->getByIndex(n - 1), UNO_QUERY_THROW);
        // A character of the office's standard font takes about 7.4
        // pixels at 96 pixels to 2.54 cm (measured on files read back);
        // Width is in 1/100 mm.
        const double pixels = characters * 7.4;
        // For 10 characters this gives 74 pixels, then 74 * 2540 / 96 = 1957.9, stored as 1958,
        // which is 19.58 mm. Adding 0.5 before the cast rounds to the nearest unit.
        col->setPropertyValue("Width", uno::Any(sal_Int32(pixels * 2540.0 / 96.0 + 0.5)));
    });
}

void LoWorksheet::fitColumnWidth(const QString& column)
{
    session_->check();
    const int n = columnNumber(column);
    if (n == 0)
        throw SpreadsheetError(QStringLiteral("欄名無效：") + column);
    session_->call(QStringLiteral("調整欄寬"), [&] {
        Reference<table::XColumnRowRange> cr(sheet_, UNO_QUERY_THROW);
        // Setting OptimalWidth makes the office work out the width from the column's contents, so
        // no measure is passed.
        Reference<beans::XPropertySet>(cr->getColumns()->getByIndex(n - 1), UNO_QUERY_THROW)
            ->setPropertyValue("OptimalWidth", uno::Any(true));
    });
}

void LoWorksheet::putChart(const SheetChart& chart)
{
    session_->check();
    session_->call(QStringLiteral("在 %1 繪製圖表").arg(chart.data), [&] { putSheetChart(sheet_, chart); });
}

QStringList LoWorksheet::chartRanges()
{
    session_->check();
    return session_->call(QStringLiteral("讀取圖表"), [&] {
        QStringList ranges;
        // The second half of each pair is the chart's data block, the first its name in the
        // collection.
        for (const auto& chart : sheetCharts(chartsOf(sheet_)))
            ranges << blockAddress(chart.second);
        return ranges;
    });
}

std::vector<ChartContents> LoWorksheet::chartContents()
{
    session_->check();
    return session_->call(QStringLiteral("讀取圖表"), [&] {
        std::vector<ChartContents> contents;
        const Reference<table::XTableCharts> charts = chartsOf(sheet_);
        for (const auto& chart : sheetCharts(charts)) {
            // The table chart only supplies an embedded object; title, diagram and data are
            // reached through the chart document inside it.
            Reference<document::XEmbeddedObjectSupplier> embedded(charts->getByName(chart.first), UNO_QUERY_THROW);
            Reference<chart::XChartDocument> doc(embedded->getEmbeddedObject(), UNO_QUERY_THROW);
            ChartContents c;
            bool hasTitle = false;
            Reference<beans::XPropertySet>(doc, UNO_QUERY_THROW)->getPropertyValue("HasMainTitle") >>= hasTitle;
            OUString title;
            // The title object is read only when the chart shows a main title; otherwise the text
            // stays empty.
            if (hasTitle)
                Reference<beans::XPropertySet>(doc->getTitle(), UNO_QUERY_THROW)->getPropertyValue("String") >>= title;
            c.title = qs(title);
            chart::ChartDataRowSource source = chart::ChartDataRowSource_COLUMNS;
            Reference<beans::XPropertySet>(doc->getDiagram(), UNO_QUERY_THROW)->getPropertyValue("DataRowSource")
                >>= source;
            Reference<chart::XChartDataArray> data(doc->getData(), UNO_QUERY_THROW);
            // Series lie along rows or columns, and their names are the descriptions on that same
            // side. With three series in rows, the three row descriptions are taken and the column
            // ones are the categories. Columns are assumed if the property yields no value.
            const uno::Sequence<OUString> names
                = source == chart::ChartDataRowSource_ROWS ? data->getRowDescriptions() : data->getColumnDescriptions();
            for (const OUString& name : names)
                c.series << qs(name);
            contents.push_back(c);
        }
        return contents;
    });
}

} // namespace morrowby::lo
