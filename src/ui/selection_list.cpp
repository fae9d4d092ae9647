// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/selection_list.h"

namespace morrowby {

// Puts a status line ahead of the names and strips it off again: two names make three lines, of
// which mid(1) returns the two.
QStringList selectionLines(const QStringList& chosenNames)
{
    QStringList lines{SelectionHeader + QStringLiteral(" %1").arg(chosenNames.size()) + QStringLiteral(" 筆")};
    lines += chosenNames;
    return lines;
}

QStringList listedDays(const QStringList& lines)
{
    return lines.size() < 2 ? QStringList{} : lines.mid(1);
}

} // namespace morrowby
