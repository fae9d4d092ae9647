// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/csv_command.h"

#include "stats/counts_csv.h"
#include "stats/listed_days.h"

#include <QFileInfo>

namespace morrowby {

void exportCountsCsv(AppContext& context, const QStringList& listedDays)
{
    Prompts& prompts = context.prompts;
    if (listedDays.isEmpty()) {
        prompts.message(
            QStringLiteral("你沒有選擇任何檔案!\n請先在檔案清單選取日期，按右鍵加入統計清單，再匯出 CSV 檔案。"));
        return;
    }
    const QString proposed = toQString(context.folder.output() / toPath(csvFileName(listedDays)));
    QString chosen
        = prompts.saveFileName(QStringLiteral("匯出 CSV 檔案"), proposed, QStringLiteral("CSV 檔案 (*.csv)"));
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".csv");

    const auto written = writeCountsCsv(context.folder, listedDays, context.table.QuesCount, toPath(chosen));
    if (!written) {
        prompts.message(QStringLiteral("無法寫入 CSV 檔案 %1，沒有匯出任何資料（原有的檔案保持原樣）。\n%2")
                            .arg(chosen, written.error()));
        return;
    }
    if (written->days == 0) {
        prompts.message(unreadDaysMessage(written->problems, QStringLiteral("所以沒有寫入 CSV 檔案")));
        return;
    }
    const QString unread = unreadDaysMessage(written->problems, QStringLiteral("沒有寫入 CSV 檔案"));
    if (!unread.isEmpty())
        prompts.message(unread);
    prompts.message(QStringLiteral("已將 %1 天的次數匯出到 %2").arg(written->days).arg(chosen));
}

} // namespace morrowby
