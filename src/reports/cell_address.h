// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A1-style addresses of a cell ("B14") or a block ("A1:C50"), as the
// exports write them. Rows and columns count from 1 here.
#include <QString>
#include <optional>

namespace morrowby {

struct CellBlock {
    int firstColumn = 1, firstRow = 1;
    int lastColumn = 1, lastRow = 1;
};

// Letters then digits, "$" allowed; a block's corners in either order.
std::optional<CellBlock> parseCellAddress(const QString& address);
// "A" -> 1, "AB" -> 28; 0 when it is not a column name.
int columnNumber(const QString& letters);
// "B2:C12" (a single cell as "B2").
QString blockAddress(const CellBlock& block);
bool blocksOverlap(const CellBlock& a, const CellBlock& b);
QString columnName(int column);

} // namespace morrowby
