// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The per-day question report written to Report/格式一.xls: questions down
// column A, one column per listed day with its counts and total. Into a new
// sheet, over the emptied active sheet, or into a new workbook begun from
// Report/score1.xls after the current one has been archived in Score1/.
#include "reports/export_steps.h"
#include "reports/export_sources.h"

namespace morrowby {

inline const QString ReportWorkbook = QStringLiteral("格式一.xls");
inline const QString ReportTemplate = QStringLiteral("score1.xls");
inline const QString WrongFormatMessage = QStringLiteral("Error!!Please contect Programmer");
// Columns B to Z.
inline constexpr int ReportMaxDays = 25;

// Writes the report body on the active sheet for the first `questions`
// records of every listed day (25 at most). A day file that cannot be read
// or holds fewer records leaves the cells of its missing counts empty and
// adds nothing for them to its total; the problems, one per such file, are
// returned.
QStringList writeReportBody(Application& app, const ReportView& view, const ProgramFolder& folder, int questions,
                            std::vector<double>* questionTotals = nullptr);

// The one message that names every day file the report could not read in
// full; empty when there is none.
QString unreadDayFilesMessage(const QStringList& problems);

// The three entries of frmFormat's "匯入Excle" menu, for the first
// `questions` questions of every listed day.
void reportNewSheet(ReportView& view, const ExportSetting& setting, int questions);
void reportOldSheet(ReportView& view, const ExportSetting& setting, int questions);
void reportNewBook(ReportView& view, const ExportSetting& setting, int questions);

} // namespace morrowby
