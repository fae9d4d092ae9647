#pragma once
// What every window of a run shares: the program folder, the question table
// and the editor's working copy, the prompts and the clock.
#include "prompts.h"
#include "tally/date_text.h"
#include "tally/program_folder.h"
#include "tally/question_table.h"

namespace morrowby {

struct AppContext {
    ProgramFolder folder;
    Prompts& prompts;
    TodayFn today = systemToday();
    QuestionTable table;
    WorkingCopy edit;

    QString todayText() const { return dateText(today()); }
};

} // namespace morrowby
