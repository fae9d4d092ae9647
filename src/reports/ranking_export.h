// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The multi-day ranking written to the cumulative ranking workbook
// Report/累積排行.xls: into a new sheet, over the sheet active when it opens,
// or into a new workbook begun from Report/Score.xls after the current one
// has been archived in Score/.
#include "reports/export_steps.h"
#include "reports/export_sources.h"

namespace morrowby {

inline const QString RankingWorkbook = QStringLiteral("累積排行.xls");
inline const QString RankingStarter = QStringLiteral("Score.xls");

// A count box's text as it goes into the sheet: a plain decimal number (as
// the ranking shows it, or typed so) as a number, the empty text as an empty
// cell, any other typed text as that text.
CellValue countCell(const QString& countText);

// The ranking table on the active sheet: title, headings, the ten rows, and
// then SetExcel. Every cell is a step of its own.
void writeRankingSheet(Application& app, const RankingView& view);

// The date list of the listed days into A14 (emptied first), then the colours
// and bold of the title and the headings.
void SetExcel(Application& app, const QStringList& days);

// The three entries of frm10Score's "匯入Excle" menu: "(&A)使用新的工作表",
// "(&S)使用上一次的工作表" and "(&Q)匯出報表.新增至新的活頁簿".
void rankingNewSheet(RankingView& view, const ExportSetting& setting);
void rankingOldSheet(RankingView& view, const ExportSetting& setting);
void rankingNewBook(RankingView& view, const ExportSetting& setting);

} // namespace morrowby
