#include "daily_log_command.h"

#include "ui/busy_cursor.h"
#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"

namespace morrowby {

void runDailyLog(AppContext& context, ApplicationFactory startOffice)
{
    if (!startOffice)
        startOffice = libreOfficeFactory();
    OverrideCursor busy(Qt::WaitCursor);
    CursorFreePrompts prompts(context.prompts);
    exportDailyLog(context.table, context.folder, context.todayText(), prompts, startOffice);
}

} // namespace morrowby
