// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/cell_address.h"

#include <QStringList>
#include <algorithm>

namespace morrowby {

namespace {

// The sheets hold at most this many columns and rows, as Excel 97 does
// (IV, 65536); a larger address is not a cell.
constexpr int MaxColumns = 256;
constexpr int MaxRows = 65536;

struct Cell {
    int column, row;
};

// Splits the text into leading letters and trailing digits, so "$B$14" becomes column 2, row 14.
// Nothing comes back when either half is missing or the cell lies outside the sheet.
std::optional<Cell> parseCell(QString text)
{
    text.remove(QLatin1Char('$'));
    int i = 0;
    // isLetter() accepts letters of every script, hence the extra limit to ASCII.
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128)
        ++i;
    if (i == 0 || i == text.size())
        return std::nullopt;
    const int column = columnNumber(text.left(i));
    bool ok = false;
    const QString digits = text.mid(i);
    // toInt() alone would accept a sign, so "A+5" would pass for A5 without this loop.
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() >= 128)
            return std::nullopt;
    const int row = digits.toInt(&ok);
    // A column of 0 is columnNumber's answer for letters it refuses, and ok is false when the
    // digits overflow an int.
    if (!ok || column < 1 || column > MaxColumns || row < 1 || row > MaxRows)
        return std::nullopt;
    return Cell{column, row};
}

} // namespace

int columnNumber(const QString& letters)
{
    // Three letters reach at most 18278 ("ZZZ"), so the sum below cannot overflow.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        const char u = char(c.toUpper().unicode());
        if (u < 'A' || u > 'Z')
            return 0;
        // Base 26 with digits 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28.
        n = n * 26 + (u - 'A' + 1);
    }
    return n;
}

QString columnName(int column)
{
    QString name;
    while (column > 0) {
        // Taking 1 off first makes up for the missing zero digit. Column 28 gives 27 % 26 = 1,
        // "B", then 27 / 26 = 1, "A"; column 26 gives "Z" and stops. A column below 1 gives an
        // empty name.
        const int d = (column - 1) % 26;
        name.prepend(QChar('A' + d));
        column = (column - 1) / 26;
    }
    return name;
}

QString blockAddress(const CellBlock& b)
{
    const QString first = columnName(b.firstColumn) + QString::number(b.firstRow);
    if (b.firstColumn == b.lastColumn && b.firstRow == b.lastRow)
        return first;
    return first + QLatin1Char(':') + columnName(b.lastColumn) + QString::number(b.lastRow);
}

bool blocksOverlap(const CellBlock& a, const CellBlock& b)
{
    // The edges belong to the blocks, so A1:B2 and B2:C3 overlap in B2. Both blocks need their
    // first corner at the top left, as parseCellAddress returns them.
    return a.firstColumn <= b.lastColumn && b.firstColumn <= a.lastColumn && a.firstRow <= b.lastRow
        && b.firstRow <= a.lastRow;
}

std::optional<CellBlock> parseCellAddress(const QString& address)
{
    const QStringList parts = address.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 2)
        return std::nullopt;
    const auto a = parseCell(parts.front());
    const auto b = parts.size() == 2 ? parseCell(parts.back()) : a;
    if (!a || !b)
        return std::nullopt;
    return CellBlock{std::min(a->column, b->column), std::min(a->row, b->row), std::max(a->column, b->column),
                     std::max(a->row, b->row)};
}

} // namespace morrowby
