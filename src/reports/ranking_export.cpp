// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/ranking_export.h"

#include "reports/date_list.h"
#include "reports/table_charts.h"
#include "core/count_value.h"

namespace morrowby {

namespace {

// Writes the cumulative ranking into a workbook through the spreadsheet interface. The three entry
// points differ in the source they open, whether a sheet is added and when the progress animation
// runs; exportRanking then starts the office, opens the source, fills the active sheet, saves and
// quits. The cell layout is fixed and shared by writeRankingSheet and SetExcel, so a moved row has
// to change in both.
void format(Application& app, const QString& address, void (*apply)(Range&))
{
    // The range is looked up inside the step, so a failing lookup is handled like a failing
    // format.
    tryStep([&] { apply(*app.range(address)); });
}

// The cumulative ranking workbook, opened or begun from `source`, takes the
// ranking on a new sheet (or on its active one) and is saved under its own
// name. A new book has run the progress animation before the office starts.
void exportRanking(RankingView& view, const ExportSetting& setting, const fs::path& source, bool newSheet,
                   bool progress, const QString& alreadyDone = {})
{
    // The file checked is the one saved to, which for a new book is not `source`, and this comes
    // before an office is started.
    if (!mayWrite(setting, setting.folder.reportFile(RankingWorkbook)))
        return;
    auto app = startOffice(setting, alreadyDone);
    if (!app)
        return;
    if (progress)
        view.Progress();
    tryStep([&] { app->setVisible(true); });
    if (!openExportWorkbook(*app, setting, source, alreadyDone))
        return;
    // writeRankingSheet gets only the application, and the width and chart go to activeSheet(), so
    // the added sheet has to be the active one by then.
    if (newSheet)
        tryStep([&] { app->addWorksheet(); });
    writeRankingSheet(*app, view);
    // The question column and the title fit their texts; the chart beside
    // them is placed after.
    tryStep([&] { app->activeSheet()->fitColumnWidth(QStringLiteral("B")); });
    tryStep([&] { app->activeSheet()->putChart(rankingChart(view.selectedDays())); });
    // The done message depends on the save, while quit() below runs either way.
    if (saveExport(*app, setting, setting.folder.reportFile(RankingWorkbook)))
        setting.prompts.message(DoneMessage);
    tryStep([&] { app->quit(); });
}

} // namespace

CellValue countCell(const QString& countText)
{
    if (countText.isEmpty())
        return std::monostate{};
    // Only a text that parses to an actual value becomes a number; one that fails to parse, or
    // parses to no value, is kept as text below.
    if (const auto parsed = parseCountField(countText); parsed && *parsed)
        return **parsed;
    return countText;
}

void writeRankingSheet(Application& app, const RankingView& view)
{
    putCell(app, QStringLiteral("B1"), QStringLiteral("Morrowby累積排行"));
    putRows(app, 2, 1, {{QStringLiteral("名次"), QStringLiteral("問題形容"), QStringLiteral("次數")}});
    CellRows rows;
    // Ten ranks are written even when fewer are filled: k = 0 lands in row 3 and k = 9 in row 12,
    // which leaves row 13 free above the dates in A14.
    for (int k = 0; k < 10; ++k)
        rows.push_back({view.rankCaption(k), view.questionText(k), countCell(view.countText(k))});
    putRows(app, 3, 1, rows);
    SetExcel(app, view.selectedDays());
}

void SetExcel(Application& app, const QStringList& days)
{
    // Blanked first because rankingOldSheet reuses a sheet: with an empty list, the dates of an
    // earlier export would otherwise stay.
    putCell(app, QStringLiteral("A14"), QString());
    const QString list = dateList(days);
    if (!list.isEmpty())
        putCell(app, QStringLiteral("A14"), list);
    format(app, QStringLiteral("B1"), [](Range& r) { r.setFontColorIndex(2); });
    format(app, QStringLiteral("B1"), [](Range& r) { r.setInteriorColorIndex(23); });
    format(app, QStringLiteral("B1"), [](Range& r) { r.setBold(true); });
    format(app, QStringLiteral("A2:C2"), [](Range& r) { r.setBold(true); });
    format(app, QStringLiteral("A2:C2"), [](Range& r) { r.setFontColorIndex(1); });
    format(app, QStringLiteral("A2:C2"), [](Range& r) { r.setInteriorColorIndex(24); });
}

void rankingNewSheet(RankingView& view, const ExportSetting& setting)
{
    if (!workbookPresent(setting, setting.folder.reportFile(RankingWorkbook)))
        return;
    exportRanking(view, setting, setting.folder.reportFile(RankingWorkbook), true, true);
}

void rankingOldSheet(RankingView& view, const ExportSetting& setting)
{
    if (!workbookPresent(setting, setting.folder.reportFile(RankingWorkbook)))
        return;
    // The workbook is both source and target, and the sheet that is active once it is opened gets
    // overwritten.
    exportRanking(view, setting, setting.folder.reportFile(RankingWorkbook), false, true);
}

void rankingNewBook(RankingView& view, const ExportSetting& setting)
{
    view.Progress();
    beginNewBook(view, setting, setting.folder.reportFile(RankingWorkbook), RankingStarter, setting.folder.score(),
                 [&](const QString& alreadyDone) {
                     // The starter is only the source; exportRanking saves under RankingWorkbook.
                     // `alreadyDone` is passed on to both the office start and the opening.
                     exportRanking(view, setting, setting.folder.reportFile(RankingStarter), false, false, alreadyDone);
                 });
}

} // namespace morrowby
