// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An office in memory for the unit tests of the exports. Its "files" are
// real files on disk (a small JSON form, not Excel), so they persist from
// one application to the next, can be copied like workbooks, and a save
// into a missing folder fails as it would in an office. Every call is
// recorded, and chosen calls can be made to fail.
#include "reports/spreadsheet.h"

#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace morrowby {

struct MemoryCell {
    CellValue value;
    int fontColorIndex = 0;     // 0: never set
    int interiorColorIndex = 0; // 0: never set
    bool bold = false;
};

struct MemorySheet {
    QString name;
    std::map<std::pair<int, int>, MemoryCell> cells; // (row, column) from 1
    std::map<QString, double> columnWidths;          // "A" -> characters
    std::set<QString> fittedColumns{};               // "B": as wide as its widest text
    std::vector<SheetChart> charts{};                // data as "B2:C12"

    // The cell at an address such as "C16"; an untouched cell is empty.
    MemoryCell cell(const QString& address) const;
    CellValue value(const QString& address) const { return cell(address).value; }
    // The text of a text cell, the decimal text of a number, "" when empty.
    QString text(const QString& address) const;
};

struct MemoryWorkbook {
    std::vector<MemorySheet> sheets;
    int activeSheet = 1; // from 1

    // Sheets named "Sheet1" ... "Sheet<n>" (the first one active).
    static MemoryWorkbook withSheets(int n, const QString& prefix = QStringLiteral("Sheet"));
    QStringList sheetNames() const;
    const MemorySheet* sheet(const QString& name) const;
};

// One recorded call: the operation as the spreadsheet object model names it
// ("Workbooks.Open", "Sheets.Count", "Range.Value", "Range.Font.ColorIndex",
// ...), its argument as text, the cell address and the sheet it went to.
struct SpreadsheetCall {
    QString op;
    QString arg;
    QString address;
    QString sheet;
    bool failed = false;
};

class MemoryOffice {
public:
    // A workbook file on disk (the folder must exist).
    void putWorkbook(const fs::path& path, const MemoryWorkbook& workbook) const;
    // The workbook stored at the path; nothing when there is none.
    std::optional<MemoryWorkbook> readWorkbook(const fs::path& path) const;

    // The factory that the exports receive: each call starts one application.
    ApplicationFactory factory();

    std::vector<SpreadsheetCall> calls;
    // Operations that fail whenever they are called (by op name, e.g.
    // "Workbooks.Item.SaveAs"), and a finer choice by the whole call.
    std::set<QString> failing;
    std::function<bool(const SpreadsheetCall&)> failWhen;
    // The office cannot be started at all.
    bool startFails = false;

    int started = 0;
    int running = 0; // applications started and not yet quit

    // The recorded calls of one operation.
    std::vector<SpreadsheetCall> callsOf(const QString& op) const;
    // Whether a call would fail (a block write fails when one of its cells
    // would, as "Range.Value" at the cell's address).
    bool wouldFail(const SpreadsheetCall& call) const;
    // Throws SpreadsheetError after recording, when the call is to fail
    // (also when it is recorded as failed).
    void record(SpreadsheetCall call);
};

} // namespace morrowby
