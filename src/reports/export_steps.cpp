// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/export_steps.h"

#include "reports/archive_name.h"
#include "reports/cell_address.h"
#include "reports/serial_number.h"
#include "reports/stale_lock.h"
#include "core/atomic_file.h"
#include "core/native_file.h"
#include "core/plain_file.h"

namespace morrowby {

// A failure ends inside tryStep, so the caller goes on with its next cell and is not told.
void putCell(Application& app, const QString& address, const CellValue& value)
{
    tryStep([&] { app.range(address)->setValue(value); });
}

// Writes the rows as one block and falls back to single cells when the block is refused. Three
// rows of three values from row 2, column 1 fill "A2:C4".
void putRows(Application& app, int firstRow, int firstColumn, const CellRows& rows)
{
    if (rows.empty() || rows.front().empty())
        return;
    const int lastRow = firstRow + int(rows.size()) - 1;
    // The width comes from the first row alone, so the other rows should be just as long.
    const int lastColumn = firstColumn + int(rows.front().size()) - 1;
    const QString block = columnName(firstColumn) + QString::number(firstRow) + u':' + columnName(lastColumn)
        + QString::number(lastRow);
    if (tryStep([&] { app.range(block)->setValues(rows); }))
        return;
    // Cell by cell, a value that cannot be written costs only its own cell and the rest still
    // arrive.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            putCell(app, columnName(firstColumn + int(c)) + QString::number(firstRow + int(r)), rows[r][c]);
}

namespace {

// The file and its folder can be written by this program. A file whose
// write permissions are all off was made read-only on purpose, also for an
// administrator, whom the system would let write it.
bool writable(const fs::path& workbook)
{
    // A bare file name has an empty parent path, for which the current folder stands in. The mask
    // 0222 covers the write bits of owner, group and others; one of them is enough here.
    NativeStatus st;
    const fs::path folder = workbook.parent_path().empty() ? fs::path(".") : workbook.parent_path();
    return !nativeStatus(workbook, st, Links::Follow) && (st.permissions & 0222) != 0 && mayWrite(workbook)
        && mayWrite(folder);
}

} // namespace

// Returns the message that explains why the workbook must not be written, or nothing when it may
// be. The order matters: stale locks go first, so that the lock test at the end does not refuse
// because of an office that has ended. The link test precedes the existence test, since exists()
// follows links and would report a dangling one as a missing file.
std::optional<QString> workbookRefusal(const fs::path& workbook)
{
    // What an office that was ended left beside the workbooks.
    removeStaleLocksIn(workbook.parent_path());
    // Saved through a link, the workbook would be replaced by a plain file.
    if (auto link = refuseLink(workbook))
        return link->message + QStringLiteral("\n這次沒有寫入任何資料。");
    std::error_code ec;
    // A missing workbook is no refusal here; callers that need the file to exist ask
    // workbookPresent.
    if (!fs::exists(workbook, ec))
        return std::nullopt;
    const QString name = toQString(workbook);
    if (!writable(workbook))
        return QStringLiteral("活頁簿 %1 是唯讀的（或它所在的資料夾不能寫入），這次沒有寫入任何資料。\n"
                              "請取消這個檔案的唯讀屬性，或確認 Report 資料夾可以寫入，再試一次。")
            .arg(name);
    if (const auto holder = workbookLockHolder(workbook))
        return QStringLiteral("活頁簿 %1 正被另一個 LibreOffice 開啟中（%2），這次沒有寫入任何資料。\n"
                              "請先在那個 LibreOffice 中關閉這個檔案，再試一次。若已沒有 LibreOffice "
                              "開著它，請刪除同一資料夾中的 %3。")
            .arg(name, lockHolderText(*holder), toQString(lockFileOf(workbook).filename()));
    return std::nullopt;
}

// Shows the refusal itself, so on false the caller only has to end the export.
bool mayWrite(const ExportSetting& setting, const fs::path& workbook)
{
    const auto refusal = workbookRefusal(workbook);
    if (refusal)
        setting.prompts.message(*refusal);
    return !refusal;
}

// Unlike mayWrite, this stops the export when the file is missing, and points the operator to the
// command that creates a new workbook.
bool workbookPresent(const ExportSetting& setting, const fs::path& workbook)
{
    std::error_code ec;
    if (fs::exists(workbook, ec))
        return true;
    setting.prompts.message(QStringLiteral("找不到活頁簿 %1，這次沒有寫入任何資料。\n"
                                           "請改用「(&Q)匯出報表.新增至新的活頁簿」，它會建立一個新的活頁簿。")
                                .arg(toQString(workbook)));
    return false;
}

QString nothingToArchiveNote(const fs::path& workbook, const QString& templateName)
{
    return QStringLiteral("找不到活頁簿 %1，所以不需要備份；新的活頁簿由 %2 建立。")
        .arg(toQString(workbook), templateName);
}

// Saves the first open workbook under the path. On failure the operator reads which data, named by
// `lost`, did not reach the file, and the caller gets false; the office stays open in both cases
// and is the caller's to close.
bool saveExport(Application& app, const ExportSetting& setting, const fs::path& path, const QString& lost)
{
    try {
        app.saveWorkbookAs(1, path);
        return true;
    } catch (const SpreadsheetError& e) {
        setting.prompts.message(
            QStringLiteral(
                "無法儲存活頁簿 %1，%2沒有寫入；原本的檔案保持原樣。\n"
                "請確認活頁簿在 Report 資料夾中、磁碟還有空間，而且這個檔案沒有被其他程式開著，再試一次。\n%3")
                .arg(toQString(path), lost, e.message()));
        return false;
    }
}

// Returns the running office, or null once the operator has been told why there is none. An empty
// factory and a factory that returns null both end in the same general reason; exceptions bring
// their own.
std::unique_ptr<Application> startOffice(const ExportSetting& setting, const QString& alreadyDone)
{
    QString why;
    try {
        if (setting.start)
            if (auto app = setting.start())
                return app;
        why = QStringLiteral("沒有可用的試算表程式。");
    } catch (const SpreadsheetError& e) {
        why = e.message();
    } catch (const std::exception& e) {
        // what() holds plain bytes, read here in the system's encoding, while SpreadsheetError
        // already carries a QString.
        why = QString::fromLocal8Bit(e.what());
    }
    QString text = QStringLiteral("無法啟動試算表程式（LibreOffice Calc），報表沒有寫入。\n%1").arg(why);
    // Work finished before the failure still stands, so the message mentions it instead of leaving
    // the operator to think nothing happened.
    if (!alreadyDone.isEmpty())
        text += u'\n' + alreadyDone;
    setting.prompts.message(text);
    return nullptr;
}

// After false the office has already been told to quit, so the caller must not use it for further
// steps.
bool openExportWorkbook(Application& app, const ExportSetting& setting, const fs::path& workbook,
                        const QString& alreadyDone)
{
    try {
        app.openWorkbook(workbook);
        return true;
    } catch (const SpreadsheetError& e) {
        QString text
            = QStringLiteral("無法開啟活頁簿 %1，這次沒有寫入任何資料。\n%2").arg(toQString(workbook), e.message());
        if (!alreadyDone.isEmpty())
            text += u'\n' + alreadyDone;
        setting.prompts.message(text);
        // Wrapped in tryStep so that an office which also fails to quit does not turn a reported
        // failure into an exception.
        tryStep([&] { app.quit(); });
        return false;
    }
}

bool templatePresent(const ExportSetting& setting, const fs::path& templ)
{
    std::error_code ec;
    // A folder that happens to bear the template's name does not count as the template.
    if (fs::is_regular_file(templ, ec))
        return true;
    setting.prompts.message(QStringLiteral("找不到範本 %1，這次沒有寫入任何資料。").arg(toQString(templ)));
    return false;
}

QString archivedNote(const fs::path& copy)
{
    return QStringLiteral("目前的活頁簿已備份為 %1，沒有其他變更。").arg(toQString(copy));
}

// Asks for a name, checks it, picks a free file name and copies the workbook there. Nothing comes
// back when no copy was made, and the caller must then leave the workbook as it is, because its
// contents are not archived.
std::optional<fs::path> archiveWorkbook(const ExportSetting& setting, const fs::path& workbook,
                                        const fs::path& archiveFolder, int archivedWorkbooks)
{
    const QString name = setting.prompts.input(ArchiveNamePrompt, QString(), serialNumber(archivedWorkbooks));
    // An empty answer ends the export without a message; the other ways out below explain
    // themselves.
    if (name.isEmpty())
        return std::nullopt;
    const auto named = archivePath(archiveFolder, name);
    if (!named) {
        setting.prompts.message(named.error());
        return std::nullopt;
    }
    // A taken name is not an error: the copy moves on to the next free one, and the note after the
    // copy tells the operator about the change.
    const fs::path target = freeArchivePath(*named);
    if (auto failure = copyFileAtomically(workbook, target)) {
        setting.prompts.message(
            QStringLiteral("無法把活頁簿 %1 備份為 %2。\n%3\n請確認活頁簿與 %4 資料夾都在、磁碟也還有空間。"
                           "匯出已停止，目前的活頁簿沒有變更。")
                .arg(toQString(workbook), toQString(target), failure->message, toQString(archiveFolder.filename())));
        return std::nullopt;
    }
    if (const QString note = renamedArchiveNote(*named, target, QStringLiteral("目前的活頁簿")); !note.isEmpty())
        setting.prompts.message(note);
    // This is the path really used, which may differ from the name typed, so later messages should
    // quote it.
    return target;
}

} // namespace morrowby
