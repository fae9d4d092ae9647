// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/daily_log_export.h"

#include "reports/archive_name.h"
#include "reports/table_charts.h"

#include <algorithm>
#include <optional>

namespace morrowby {

namespace {

// A question number is stored as the number it is, as a spreadsheet stores
// a typed "1"; anything else stays the text it is.
CellValue numberCell(const QString& number)
{
    bool ok = false;
    const int n = number.toInt(&ok);
    return ok ? CellValue{double(n)} : CellValue{number};
}

class DailyLogRun {
public:
    DailyLogRun(const QuestionTable& table, const QString& today, const ExportSetting& setting)
        : table_(table), today_(today), setting_(setting)
    {
    }

    DailyLogOutcome run()
    {
        const fs::path log = setting_.folder.reportFile(DailyLogFileName);
        if (!mayWrite(setting_, log))
            return outcome_;
        app_ = startOffice(setting_);
        if (!app_)
            return outcome_;
        tryStep([&] { app_->setVisible(true); });

        try {
            app_->openWorkbook(log);
        } catch (const SpreadsheetError& e) {
            return stop(
                QStringLiteral("無法開啟每日紀錄活頁簿 %1，沒有寫入任何資料。\n%2").arg(toQString(log), e.message()));
        }

        const int found = todaysSheet();
        if (found < 0)
            return stop(QStringLiteral("無法讀取每日紀錄活頁簿 %1 的工作表，沒有寫入任何資料。").arg(toQString(log)));

        // Each test reads the sheet count again, in the order of the cases.
        if (countIs([](int n) { return n < DaysPerLog; }) && found != 0)
            update(DailyLogCase::Update);
        else if (countIs([](int n) { return n < DaysPerLog; }) && found == 0) {
            if (!add())
                return outcome_;
        } else if (countIs([](int n) { return n >= DaysPerLog; }) && found == 0) {
            if (!archive())
                return outcome_;
        } else if (countIs([](int n) { return n >= DaysPerLog; }) && found != 0)
            // Today's sheet in a full log: the day that filled the log is
            // exported again, which is ordinary use.
            update(DailyLogCase::UpdateFull);
        else
            return stop(QStringLiteral("無法讀取每日紀錄活頁簿 %1 的工作表，沒有寫入任何資料。").arg(toQString(log)));

        finish(log);
        return outcome_;
    }

private:
    // The index (from 1) of the last sheet named with today's date text, 0
    // for none, -1 when the sheets cannot be counted.
    int todaysSheet()
    {
        int count = 0;
        if (!tryStep([&] { count = app_->sheetCount(); }))
            return -1;
        int found = 0;
        for (int i = 1; i <= count; ++i)
            tryStep([&] {
                if (app_->sheetName(i) == today_)
                    found = i;
            });
        return found;
    }

    template <class Test>
    bool countIs(Test test)
    {
        std::optional<int> n;
        tryStep([&] { n = app_->sheetCount(); });
        return n && test(*n);
    }

    void update(DailyLogCase which)
    {
        outcome_.taken = which;
        tryStep([&] { app_->worksheet(today_)->activate(); });
        putCell(*app_, QStringLiteral("A1:C50"), QString());
        writeDaySheet();
    }

    // False when the export stopped: without a sheet of its own the counts
    // would land on another day's sheet.
    bool add()
    {
        outcome_.taken = DailyLogCase::Add;
        // A new sheet stands before the active one, which is whatever sheet
        // the log was last saved with in front: the first sheet is made
        // active first, so that today's sheet goes before every other day,
        // and the sheet named is the one added, never one found by place.
        tryStep([&] { app_->worksheet(1)->activate(); });
        std::unique_ptr<Worksheet> added;
        if (!tryStep([&] { added = app_->addWorksheet(); }) || !tryStep([&] { added->setName(today_); })) {
            stop(QStringLiteral("無法在每日紀錄活頁簿中新增今天的工作表 %1，沒有寫入任何資料。").arg(today_));
            return false;
        }
        putCell(*app_, QStringLiteral("A1:C50"), QString());
        writeDaySheet();
        return true;
    }

    // False when the export stopped: the old log could not be set aside, or
    // no new one can be begun.
    bool archive()
    {
        outcome_.taken = DailyLogCase::Archive;
        const fs::path templ = setting_.folder.reportFile(LogTemplateFileName);
        std::error_code ec;
        if (!fs::is_regular_file(templ, ec)) {
            stop(QStringLiteral("找不到每日紀錄的範本 %1，無法開始新的每日紀錄；原本的每日紀錄沒有變更。")
                     .arg(toQString(templ)));
            return false;
        }
        setting_.prompts.message(DailyLogArchiveNotice);

        const fs::path wanted = setting_.folder.output() / toPath(today_ + QStringLiteral(".xls"));
        const fs::path archived = freeArchivePath(wanted);
        try {
            app_->saveWorkbookAs(1, archived);
        } catch (const SpreadsheetError& e) {
            // Going on would write the new log over the ten days.
            stop(
                QStringLiteral("無法把原本的每日紀錄存成 %1，所以沒有開始新的每日紀錄，%2 保持原樣。\n"
                               "請確認 Output 資料夾存在、磁碟還有空間，而且這個檔案沒有被其他程式開著，再試一次。\n%3")
                    .arg(toQString(archived), DailyLogFileName, e.message()));
            return false;
        }
        if (const QString note = renamedArchiveNote(wanted, archived, QStringLiteral("原本的每日紀錄"));
            !note.isEmpty())
            setting_.prompts.message(note);
        tryStep([&] { app_->closeAll(); });
        try {
            app_->openWorkbook(templ);
        } catch (const SpreadsheetError& e) {
            stop(QStringLiteral(
                     "無法開啟每日紀錄的範本 %1，無法開始新的每日紀錄；原本的每日紀錄已存在 %2，%3 沒有變更。\n%4")
                     .arg(toQString(templ), toQString(archived), DailyLogFileName, e.message()));
            return false;
        }
        tryStep([&] { app_->worksheet(LogTemplateSheet)->setName(today_); });
        writeDaySheet();
        return true;
    }

    // Values to the active sheet, formats to the sheet named with today's
    // date text.
    void writeDaySheet()
    {
        putCell(*app_, QStringLiteral("B1"), QStringLiteral("Morrowby(") + today_ + QLatin1Char(')'));
        // The headings and the questions in one call.
        CellRows rows{{QStringLiteral("題號"), QStringLiteral("問題形容"), QStringLiteral("次數")}};
        double total = 0;
        const int n = std::clamp(table_.QuesCount, 0, TableCapacity);
        for (int p = 0; p < n; ++p) {
            // An empty count is written as 0, the value it stands for.
            const double count = table_.QuesCnt[std::size_t(p)].value_or(0.0);
            rows.push_back({numberCell(table_.QuesNum[std::size_t(p)]), table_.QuesText[std::size_t(p)], count});
            total += count;
        }
        putRows(*app_, 2, 1, rows);
        const QString t = QString::number(n + 4);
        putCell(*app_, QStringLiteral("A") + t, QStringLiteral("總計"));
        putCell(*app_, QStringLiteral("C") + t, total);

        // The sheet is looked up once for all the formats.
        std::unique_ptr<Worksheet> sheet;
        tryStep([&] { sheet = app_->worksheet(today_); });
        // Each cell's colours and weight in one call.
        auto format = [&](const QString& address, const CellFormat& look) {
            if (sheet)
                tryStep([&] { sheet->range(address)->setFormat(look); });
        };
        const CellFormat whiteOnBlue{2, 23, {}};
        format(QStringLiteral("B1"), {2, 23, true});
        format(QStringLiteral("A2:C2"), {1, 24, true});
        format(QStringLiteral("A") + t, whiteOnBlue);
        format(QStringLiteral("C") + t, whiteOnBlue);
        format(QStringLiteral("B") + t, {{}, 23, {}});
        if (sheet)
            tryStep([&] { sheet->fitColumnWidth(QStringLiteral("B")); });
        if (const auto chart = daySheetChart(n, today_))
            tryStep([&] { app_->worksheet(today_)->putChart(*chart); });
    }

    void finish(const fs::path& log)
    {
        // The office still shows the workbook while the message is up. A
        // save that failed is said so: the counts did not reach the log.
        outcome_.saved = saveExport(*app_, setting_, log, QStringLiteral("今天的次數"));
        if (outcome_.saved)
            setting_.prompts.message(DoneMessage);
        end();
    }

    // Ends the export with a message: the office is closed without saving.
    DailyLogOutcome stop(const QString& message)
    {
        setting_.prompts.message(message);
        end();
        return outcome_;
    }

    void end()
    {
        tryStep([&] { app_->closeAll(); });
        tryStep([&] { app_->quit(); });
        app_.reset();
    }

    const QuestionTable& table_;
    const QString today_;
    const ExportSetting& setting_;
    std::unique_ptr<Application> app_;
    DailyLogOutcome outcome_;
};

} // namespace

DailyLogOutcome exportDailyLog(const QuestionTable& table, const ProgramFolder& folder, const QString& today,
                               Prompts& prompts, const ApplicationFactory& startOffice)
{
    const ExportSetting setting{folder, prompts, startOffice};
    return DailyLogRun(table, today, setting).run();
}

} // namespace morrowby
