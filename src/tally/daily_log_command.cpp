// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tally/daily_log_command.h"

#include "ui/busy_cursor.h"
#include "reports/daily_log_export.h"

namespace morrowby {

// Exports the context's table to the daily log; the busy cursor and the prompt wrapper are scope
// objects, so both last until the export returns.
void runDailyLog(AppContext& context)
{
    OverrideCursor busy(Qt::WaitCursor);
    CursorFreePrompts prompts(context.prompts);
    exportDailyLog(context.table, context.folder, context.todayText(), prompts, context.office);
}

} // namespace morrowby
