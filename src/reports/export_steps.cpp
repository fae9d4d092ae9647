#include "export_steps.h"

#include "reports/archive_name.h"
#include "reports/serial_number.h"
#include "tally/atomic_file.h"

namespace morrowby {

void putCell(Application& app, const QString& address, const CellValue& value)
{
    tryStep([&] { app.range(address)->setValue(value); });
}

std::unique_ptr<Application> startOffice(const ExportSetting& setting)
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
    setting.prompts.message(QStringLiteral("無法啟動試算表程式（LibreOffice Calc），報表沒有寫入。\n%1").arg(why));
    return nullptr;
}

bool archiveWorkbook(const ExportSetting& setting, const fs::path& workbook, const fs::path& archiveFolder,
                     int archivedWorkbooks)
{
    const QString name = setting.prompts.input(ArchiveNamePrompt, QString(), serialNumber(archivedWorkbooks));
    if (name.isEmpty())
        return false;
    const auto target = archivePath(archiveFolder, name);
    if (!target) {
        setting.prompts.message(target.error());
        return false;
    }
    if (auto failure = copyFileAtomically(workbook, *target)) {
        setting.prompts.message(
            QStringLiteral("無法把活頁簿 %1 備份為 %2。\n%3\n請確認活頁簿與 %4 資料夾都在、磁碟也還有空間。"
                           "匯出已停止，目前的活頁簿沒有變更。")
                .arg(toQString(workbook), toQString(*target), failure->message,
                     toQString(archiveFolder.filename())));
        return false;
    }
    return true;
}

} // namespace morrowby
