#pragma once
// The "匯入Excle" menus of frm10Score and frmFormat in the running program:
// the ranking and report exports, each with an office of its own and a busy
// cursor while it works.
#include "ui/app_context.h"
#include "reports/spreadsheet.h"
#include "stats/install_statistics.h"

namespace morrowby {

// Hooks that give each ranking and report window its export entries. The
// office is LibreOffice Calc when `startOffice` is empty; the number of
// questions is that of the question table when an entry runs.
StatisticsHooks exportHooks(AppContext& context, ApplicationFactory startOffice = {});

} // namespace morrowby
