// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every window of a run shares: the program folder, the question table
// and the editor's working copy, the prompts, the clock and the office that
// the workbook exports start.
#include "core/prompts.h"
#include "core/date_text.h"
#include "core/day_file_access.h"
#include "core/day_sums_cache.h"
#include "core/program_folder.h"
#include "core/question_table.h"

#include <chrono>
#include <functional>
#include <memory>

namespace morrowby {

// The spreadsheet application of reports/spreadsheet.h; the windows only
// hand the factory on to the exports, so this layer needs no more of it.
class Application;

struct AppContext {
    AppContext(ProgramFolder programFolder, Prompts& windowPrompts, TodayFn todayFn = systemToday())
        : folder(std::move(programFolder)), prompts(windowPrompts), today(std::move(todayFn))
    {
    }

    ProgramFolder folder;
    Prompts& prompts;
    TodayFn today;
    QuestionTable table;
    WorkingCopy edit;
    // Starts an office of its own for one export (the type is
    // ApplicationFactory of reports/spreadsheet.h): LibreOffice Calc in the
    // program, the in-memory office in tests. Empty: the exports say that
    // there is no office and write nothing.
    std::function<std::unique_ptr<Application>()> office;
    // How the ranking and report windows read other desks' folders (a slow
    // drive in tests), how long a desk may stay silent, and the counts of
    // the day files read so far (Temp/day-sums.cache, taken at first use).
    std::shared_ptr<DayFileAccess> dayFiles = std::make_shared<DayFileAccess>();
    std::chrono::milliseconds deskDeadline{10000};
    std::shared_ptr<DaySumsCache> daySums;
    // A window that can export is on screen: the office may get ready now,
    // in the background (empty: there is nothing to get ready).
    std::function<void()> officeWanted;

    QString todayText() const { return dateText(today()); }
};

} // namespace morrowby
