#include "export_steps.h"

#include "reports/archive_name.h"
#include "reports/serial_number.h"
#include "core/atomic_file.h"

namespace morrowby {

void putCell(Application& app, const QString& address, const CellValue& value)
{
    tryStep([&] { app.range(address)->setValue(value); });
}

bool saveExport(Application& app, const ExportSetting& setting, const fs::path& path, const QString& lost)
{
    try {
        app.saveWorkbookAs(1, path);
        return true;
    } catch (const SpreadsheetError& e) {
        setting.prompts.message(QStringLiteral("無法儲存活頁簿 %1，%2沒有寫入；原本的檔案保持原樣。\n"
                                               "請確認活頁簿在 Report 資料夾中、磁碟還有空間，而且這個檔案沒有被其他程式開著，再試一次。\n%3")
                                    .arg(toQString(path), lost, e.message()));
        return false;
    }
}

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
        why = QString::fromLocal8Bit(e.what());
    }
    QString text = QStringLiteral("無法啟動試算表程式（LibreOffice Calc），報表沒有寫入。\n%1").arg(why);
    if (!alreadyDone.isEmpty())
        text += u'\n' + alreadyDone;
    setting.prompts.message(text);
    return nullptr;
}

QString archivedNote(const fs::path& copy)
{
    return QStringLiteral("目前的活頁簿已備份為 %1，沒有其他變更。").arg(toQString(copy));
}

std::optional<fs::path> archiveWorkbook(const ExportSetting& setting, const fs::path& workbook, const fs::path& archiveFolder,
                     int archivedWorkbooks)
{
    const QString name = setting.prompts.input(ArchiveNamePrompt, QString(), serialNumber(archivedWorkbooks));
    if (name.isEmpty())
        return std::nullopt;
    const auto target = archivePath(archiveFolder, name);
    if (!target) {
        setting.prompts.message(target.error());
        return std::nullopt;
    }
    if (auto failure = copyFileAtomically(workbook, *target)) {
        setting.prompts.message(
            QStringLiteral("無法把活頁簿 %1 備份為 %2。\n%3\n請確認活頁簿與 %4 資料夾都在、磁碟也還有空間。"
                           "匯出已停止，目前的活頁簿沒有變更。")
                .arg(toQString(workbook), toQString(*target), failure->message,
                     toQString(archiveFolder.filename())));
        return std::nullopt;
    }
    return *target;
}

} // namespace morrowby
