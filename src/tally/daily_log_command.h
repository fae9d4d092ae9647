#pragma once
// The click of "匯入Excel" in the running program: the daily log export on
// the shared table, with a real office and a busy cursor while it works.
#include "ui/app_context.h"
#include "reports/spreadsheet.h"

namespace morrowby {

// Runs the export with the given office (LibreOffice Calc when empty).
void runDailyLog(AppContext& context, ApplicationFactory startOffice = {});

} // namespace morrowby
