#pragma once
// What every window of a run shares: the program folder, the question table
// and the editor's working copy, the prompts and the clock.
#include "prompts.h"
#include "core/date_text.h"
#include "core/program_folder.h"
#include "core/question_table.h"

namespace morrowby {

struct AppContext {
    AppContext(ProgramFolder folder, Prompts& prompts, TodayFn today = systemToday())
        : folder(std::move(folder)), prompts(prompts), today(std::move(today))
    {
    }

    ProgramFolder folder;
    Prompts& prompts;
    TodayFn today;
    QuestionTable table;
    WorkingCopy edit;

    QString todayText() const { return dateText(today()); }
};

} // namespace morrowby
