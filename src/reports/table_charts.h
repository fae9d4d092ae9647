// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The charts that the exports draw beside the tables they write: bars of a
// ranking or a day's counts, lines of the per-day report. Each stands to the
// right of its table, over no cell that an export writes.
#include "reports/spreadsheet.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace morrowby {

// What a chart of listed days shows, by its earliest and latest day:
// "累積排行 10-13-1999 至 10-15-1999", "問題報表 10-15-1999", or the name
// alone without a dated day. `days` are listed names ("10-15-1999.sco").
QString rankingChartTitle(const QStringList& days);
QString reportChartTitle(const QStringList& days);

// The ranking sheet: texts and counts of the ten ranks (B2:C12).
SheetChart rankingChart(const QStringList& days);

// A day sheet of the daily log: texts and counts of its questions; nothing
// without a question.
std::optional<SheetChart> daySheetChart(int questions, const QString& today);

// The per-day report: one line per question over the days across; nothing
// without a question or a day.
// Only the ten questions with the highest totals over the days are drawn
// (ties in question order), so the legend stays readable; `totals` are the
// questions' totals, in question order.
std::optional<SheetChart> reportChart(int questions, const QStringList& days, const std::vector<double>& totals = {});

} // namespace morrowby
