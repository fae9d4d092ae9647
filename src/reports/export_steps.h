// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the workbook exports (ranking, report, daily log) share: each starts
// an office of its own, tries every step on its own (a step the office
// refuses is skipped and the next one runs), saves with a message when the
// save fails, and may first set the current workbook aside in an archive
// folder.
#include "core/prompts.h"
#include "reports/spreadsheet.h"
#include "core/program_folder.h"

#include <memory>
#include <optional>

namespace morrowby {

struct ExportSetting {
    ProgramFolder folder;
    Prompts& prompts;
    ApplicationFactory start;
};

inline const QString DoneMessage = QStringLiteral("處理完畢請按[確定]");
inline const QString ArchiveNamePrompt = QStringLiteral("請輸出匯出的報表名稱，預設值為流水號");

// Runs one step of an export; when the office refuses it (every refusal is
// a SpreadsheetError), the export goes on. True when the step was done.
template <class Step>
bool tryStep(Step&& step)
{
    try {
        step();
        return true;
    } catch (const SpreadsheetError&) {
        return false;
    }
}

// One cell or block of the active sheet takes a value, as one step.
void putCell(Application& app, const QString& address, const CellValue& value);

// A block of the active sheet, its top left cell at row `firstRow` and
// column `firstColumn` (from 1), row by row in one office call; when the
// office refuses the block, each cell is tried as a step of its own.
void putRows(Application& app, int firstRow, int firstColumn, const CellRows& rows);

// Why an export must not write `workbook`, before its office starts: the
// file or its folder cannot be written, or another office holds it (a lock
// that no office holds any more is cleared). Nothing when it may, also when
// the workbook does not exist.
std::optional<QString> workbookRefusal(const fs::path& workbook);
// Tells the refusal to the operator; true when the export may go on.
bool mayWrite(const ExportSetting& setting, const fs::path& workbook);

// The workbook that "使用新的工作表" or "使用舊的工作表" would write is
// missing: told to the operator with the way to make a new one. True when
// it is there.
bool workbookPresent(const ExportSetting& setting, const fs::path& workbook);
// What "新增至新的活頁簿" says when there was no workbook to archive.
QString nothingToArchiveNote(const fs::path& workbook, const QString& templateName);

// Saves workbook 1 under `path` as one step. A save that fails is told to
// the operator (the workbook on disk stays as it was; `lost` names what did
// not reach it) and gives false, so that "處理完畢" is never shown for a
// workbook that was not written.
bool saveExport(Application& app, const ExportSetting& setting, const fs::path& path,
                const QString& lost = QStringLiteral("這次的報表"));

// A new office, or nothing after telling the operator why it cannot start
// (then nothing has been written by it); `alreadyDone` adds what the export
// did before, such as an archive copy.
std::unique_ptr<Application> startOffice(const ExportSetting& setting, const QString& alreadyDone = {});

// Opens the workbook an export writes. One that cannot be opened ends the
// export at once with the open's own reason (and `alreadyDone`), and the
// office is ended: nothing after it runs. True when it is open.
bool openExportWorkbook(Application& app, const ExportSetting& setting, const fs::path& workbook,
                        const QString& alreadyDone = {});

// The template of a new book is missing: told before anything is archived,
// copied or started. True when it is there.
bool templatePresent(const ExportSetting& setting, const fs::path& templ);

// What an export says when the office does not start after the archive copy.
QString archivedNote(const fs::path& copy);

// Asks for the archive name (the serial number proposed), checks it and copies
// `workbook` to <archiveFolder>/<name>.xls, giving the copy. Nothing when the
// export is to stop: an empty answer stops silently; a name that is no file
// name or a copy that fails is told to the operator, and nothing has changed.
std::optional<fs::path> archiveWorkbook(const ExportSetting& setting, const fs::path& workbook,
                                        const fs::path& archiveFolder, int archivedWorkbooks);

// "新增至新的活頁簿": without `workbook` the new book is begun at once (said
// so); otherwise the workbook is first copied into `archiveFolder` and the
// window's archive list read again. `begin` runs the export from the
// template, given what was done before it.
template <class View, class Begin>
void beginNewBook(View& view, const ExportSetting& setting, const fs::path& workbook, const QString& templateName,
                  const fs::path& archiveFolder, Begin begin)
{
    if (!templatePresent(setting, setting.folder.reportFile(templateName)))
        return;
    std::error_code ec;
    if (!fs::exists(workbook, ec)) {
        // Nothing to lose: the new book is begun at once.
        setting.prompts.message(nothingToArchiveNote(workbook, templateName));
        begin(QString());
        return;
    }
    if (!mayWrite(setting, workbook))
        return;
    const auto copy = archiveWorkbook(setting, workbook, archiveFolder, view.archiveCount());
    if (!copy)
        return;
    view.refreshArchive();
    begin(archivedNote(*copy));
}

} // namespace morrowby
