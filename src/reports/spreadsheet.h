// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The few spreadsheet operations that the workbook exports use, as a small
// interface: an office application with its open workbooks, the sheets of
// the active workbook, and ranges addressed A1-style. One implementation
// drives LibreOffice Calc; an in-memory one serves the unit tests.
//
// Every operation that fails throws SpreadsheetError; the exports catch it
// step by step.
#include "core/program_folder.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace morrowby {

class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString& message);
    // The reason in the interface's language, for a message box.
    const QString& message() const { return message_; }

private:
    QString message_;
};

// What a cell holds: nothing, a text or a number. Writing the empty text
// empties the cell, so reading it back gives nothing.
using CellValue = std::variant<std::monostate, QString, double>;
// The values of a block of cells, row by row.
using CellRows = std::vector<std::vector<CellValue>>;

// The look of a block of cells: each part that is given is set, colours as
// indexes into the default 56-colour palette (1 black, 2 white, ...).
struct CellFormat {
    std::optional<int> fontColorIndex;
    std::optional<int> interiorColorIndex;
    std::optional<bool> bold;
};

// A cell or a block of cells ("B1", "A1:C50").
class Range {
public:
    virtual ~Range() = default;
    // Every cell of the range takes the value. Texts stay texts, also when
    // they begin with "="; they are never taken as formulas.
    virtual void setValue(const CellValue& value) = 0;
    void setValue(const QString& text) { setValue(CellValue{text}); }
    void setValue(const char* utf8) { setValue(CellValue{QString::fromUtf8(utf8)}); }
    void setValue(double number) { setValue(CellValue{number}); }
    void setValue(int number) { setValue(CellValue{double(number)}); }
    // Every cell of the range its own value, in one call: one list per row
    // of the range, each as long as the range is wide. Values are taken as
    // setValue takes them.
    virtual void setValues(const CellRows& rows) = 0;
    // The content of the range's first cell.
    virtual CellValue value() const = 0;
    // Indexes into the default 56-colour palette (1 black, 2 white, ...).
    virtual void setFontColorIndex(int index) = 0;
    virtual void setInteriorColorIndex(int index) = 0;
    virtual void setBold(bool bold) = 0;
    // Every part of the format; a part that fails does not keep the others
    // from being set, and the first failure is thrown after them.
    virtual void setFormat(const CellFormat& format);
};

// A chart that the office draws from a block of cells of one sheet.
enum class ChartKind { Bars, Lines };
struct SheetChart {
    ChartKind kind = ChartKind::Bars;
    // The block drawn ("B2:C12"): its first row names the series, its first
    // column the categories.
    QString data;
    // Each row a series (a line per question over the days across) instead
    // of each column.
    bool seriesInRows = false;
    // The cells the chart covers ("E2:L13"), beside the table.
    QString place;
    QString title;
    // With series in rows: the sheet rows (from 1) drawn as series, in this
    // order; empty for every row of the block after its first.
    std::vector<int> seriesRows{};
};

// What a chart shows, as read back.
struct ChartContents {
    QString title;
    QStringList series;
};

class Worksheet {
public:
    virtual ~Worksheet() = default;
    virtual QString name() const = 0;
    virtual void setName(const QString& name) = 0;
    // Makes it the active sheet of its workbook.
    virtual void activate() = 0;
    virtual std::unique_ptr<Range> range(const QString& address) = 0;
    // Width of a column ("A", "B", ...) in characters of the standard font,
    // as a spreadsheet's column width is given.
    virtual void setColumnWidth(const QString& column, double characters) = 0;
    // The column as wide as its widest text (Excel's AutoFit).
    virtual void fitColumnWidth(const QString& column) = 0;
    // Draws a chart of a block of this sheet. Every chart of the sheet whose
    // data share a cell with the new block is removed first, so a table
    // written again keeps one chart.
    virtual void putChart(const SheetChart& chart) = 0;
    // The data block of each chart of the sheet ("B2:C12"), in the sheet's order.
    virtual QStringList chartRanges() = 0;
    // The title and the names of the series of each chart of the sheet, in
    // the same order.
    virtual std::vector<ChartContents> chartContents() = 0;
};

// One running office. Workbooks are numbered from 1 in the order they were
// opened; the last one opened is the active workbook. Sheet operations work
// on the active workbook.
class Application {
public:
    virtual ~Application() = default;

    // Shown on screen while the export runs.
    virtual void setVisible(bool visible) = 0;

    // Opens the file (full path) as the active workbook.
    virtual void openWorkbook(const fs::path& path) = 0;
    // Starts a new workbook of empty sheets "Sheet1" ... "Sheet<n>" as the
    // active workbook, its first sheet active (Workbooks.Add).
    virtual void newWorkbook(int sheets) = 0;
    virtual int workbookCount() const = 0;
    // Writes workbook `index` (from 1) as an Excel 97-2003 file at the full
    // path, replacing a file of that name only once the new one is complete.
    virtual void saveWorkbookAs(int index, const fs::path& path) = 0;
    // Closes every open workbook without saving.
    virtual void closeAll() = 0;
    // Ends the office. Later calls throw; the destructor quits as well.
    virtual void quit() = 0;

    // Sheets of the active workbook, numbered from 1.
    virtual int sheetCount() = 0;
    virtual QString sheetName(int index) = 0;
    // A worksheet by name (compared without regard to case, as sheet names
    // are) or by number from 1.
    virtual std::unique_ptr<Worksheet> worksheet(const QString& name) = 0;
    virtual std::unique_ptr<Worksheet> worksheet(int index) = 0;
    virtual std::unique_ptr<Worksheet> activeSheet() = 0;
    // A new worksheet before the active sheet, made the active sheet.
    virtual std::unique_ptr<Worksheet> addWorksheet() = 0;
    // A range of the active sheet.
    virtual std::unique_ptr<Range> range(const QString& address) = 0;
};

// Starts an office of its own for one export; throws SpreadsheetError with
// a message that says what is missing when it cannot.
using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

} // namespace morrowby
