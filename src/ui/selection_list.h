// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The selection list of the ranking and report windows: line 0 is a status
// line, lines 1 .. N are the names of the chosen day files.
#include <QString>
#include <QStringList>

namespace morrowby {

inline const QString SelectionDesignStatus = QStringLiteral("狀態欄");
inline const QString SelectionHeader = QStringLiteral("準備計算以下的檔案   共有:");
inline const QString SelectionNothingChosen = QStringLiteral("你沒有選擇任何檔案!");

// The whole list after "(&A)加入統計清單": the header with the number of
// names, then the names in file-list order.
QStringList selectionLines(const QStringList& chosenNames);

// The day file names of a list (lines 1 and later); none for a list that
// holds only its status line.
QStringList listedDays(const QStringList& lines);

} // namespace morrowby
