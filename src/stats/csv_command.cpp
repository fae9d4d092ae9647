// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/csv_command.h"

#include "core/atomic_file.h"
#include "stats/listed_days.h"

#include <QFileInfo>

namespace morrowby {

namespace {

// The file the operator names for the listed days; empty when there are none or the operator cancelled.
QString csvTarget(AppContext& context, const QStringList& listedDays)
{
    Prompts& prompts = context.prompts;
    if (listedDays.isEmpty()) {
        prompts.message(
            QStringLiteral("你沒有選擇任何檔案!\n請先在檔案清單選取日期，按右鍵加入統計清單，再匯出 CSV 檔案。"));
        return {};
    }
    const QString proposed = toQString(context.folder.output() / toPath(csvFileName(listedDays)));
    QString chosen
        = prompts.saveFileName(QStringLiteral("匯出 CSV 檔案"), proposed, QStringLiteral("CSV 檔案 (*.csv)"));
    // A cancelled dialog gives an empty name, which must stay empty: with ".csv" added the callers
    // would take it for a chosen file. A name with any suffix of its own is kept, so "a.txt" stays
    // and "a" becomes "a.csv".
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".csv");
    return chosen;
}

void tellWriteFailure(Prompts& prompts, const QString& chosen, const QString& why)
{
    // Both texts go into one arg call, so a "%2" inside the path is not taken for a place to fill.
    prompts.message(
        QStringLiteral("無法寫入 CSV 檔案 %1，沒有匯出任何資料（原有的檔案保持原樣）。\n%2").arg(chosen, why));
}

} // namespace

void exportGatheredCsv(AppContext& context, const QStringList& listedDays,
                       const std::function<std::optional<GatheredCsv>()>& gather)
{
    const QString chosen = csvTarget(context, listedDays);
    if (chosen.isEmpty())
        return;
    const auto gathered = gather();
    // No value means the reading was cancelled, which ends the export without a message; an empty
    // list of days is told to the operator below.
    if (!gathered)
        return;
    if (gathered->days.empty()) {
        context.prompts.message(gathered->unread.isEmpty() ? QStringLiteral("沒有可以匯出的日子，沒有寫入 CSV 檔案。")
                                                           : gathered->unread);
        return;
    }
    if (auto failed = writeFileAtomically(toPath(chosen), countsCsv(gathered->days))) {
        tellWriteFailure(context.prompts, chosen, failed->message);
        return;
    }
    if (!gathered->unread.isEmpty())
        context.prompts.message(gathered->unread);
    // Several desks give one entry each for the same day, so the dates are counted without
    // repeats: three desks over two days are six entries but 2 days in the message.
    QStringList dates;
    for (const CsvDay& day : gathered->days)
        dates << day.date;
    dates.removeDuplicates();
    context.prompts.message(QStringLiteral("已將 %1 天的次數匯出到 %2").arg(dates.size()).arg(chosen));
}

void exportCountsCsv(AppContext& context, const QStringList& listedDays)
{
    Prompts& prompts = context.prompts;
    const QString chosen = csvTarget(context, listedDays);
    if (chosen.isEmpty())
        return;

    // Three outcomes are told apart below: an error when the write failed, days of 0 when no day
    // could be read and the target was left alone, and a written file that may still lack some of
    // the days.
    const auto written = writeCountsCsv(context.folder, listedDays, context.table.QuesCount, toPath(chosen));
    if (!written) {
        tellWriteFailure(prompts, chosen, written.error());
        return;
    }
    if (written->days == 0) {
        prompts.message(unreadDaysMessage(written->problems, QStringLiteral("所以沒有寫入 CSV 檔案")));
        return;
    }
    const QString unread = unreadDaysMessage(written->problems, QStringLiteral("沒有寫入 CSV 檔案"));
    // Days left out are named first, so that the closing message is the one about the finished
    // file.
    if (!unread.isEmpty())
        prompts.message(unread);
    prompts.message(QStringLiteral("已將 %1 天的次數匯出到 %2").arg(written->days).arg(chosen));
}

} // namespace morrowby
