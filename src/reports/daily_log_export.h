// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "匯入Excel": the counts of the question table go into today's sheet of the
// daily log workbook (Report/列印資料.xls), which keeps one sheet per day
// for up to ten days; the eleventh day archives it to Output/<date>.xls and
// begins a new log from the log template (Report/sample.xls).
#include "core/program_folder.h"
#include "core/question_table.h"
#include "core/prompts.h"
#include "reports/export_steps.h"

namespace morrowby {

inline const QString DailyLogFileName = QStringLiteral("列印資料.xls");
inline const QString LogTemplateFileName = QStringLiteral("sample.xls");
inline const QString LogTemplateSheet = QStringLiteral("sheet1");
inline constexpr int DaysPerLog = 10;

inline const QString DailyLogArchiveNotice
    = QStringLiteral("注意!!原本的資料已經紀錄了十天!!此資料會輸出到 OutPut "
                     "的資料夾內並以今天的日期命名.或是你是第一次執行此檔案.便會看到此訊息");

// Which way the export went.
enum class DailyLogCase {
    None,      // stopped before a case was chosen (office, workbook or sheets unusable)
    Update,    // today's sheet found, fewer than ten sheets: rewritten
    Add,       // no sheet for today, fewer than ten sheets: one added
    Archive,   // no sheet for today, ten or more: archived, new log begun
    UpdateFull // today's sheet found in a log of ten or more: rewritten like Update
};

struct DailyLogOutcome {
    DailyLogCase taken = DailyLogCase::None;
    bool saved = false; // the daily log workbook was written
};

// Runs one export. `today` is the date text that names today's sheet.
// Steps that fail are skipped and the next one runs (export_steps.h); the
// export stops with a message only where going on would write nothing or
// lose the old log, and ends with DoneMessage only when the log was saved.
DailyLogOutcome exportDailyLog(const QuestionTable& table, const ProgramFolder& folder, const QString& today,
                               Prompts& prompts, const ApplicationFactory& startOffice);

} // namespace morrowby
