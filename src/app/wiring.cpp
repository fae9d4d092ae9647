#include "wiring.h"

#include "maintenance/frmWife.h"
#include "tally/daily_log_command.h"
#include "app/export_hooks.h"
#include "stats/install_statistics.h"
#include "tally/frmMain.h"

namespace morrowby {

void wireWindows(frmMain& main)
{
    // "今日排行", "累積排行" and "格式設定"; the workbook exports reach their
    // windows through the hooks (StatisticsHooks) to fill in `exports`.
    installStatistics(main, exportHooks(main.context()));
    // "匯入Excel": the daily log workbook, through an office of its own.
    main.openers.dailyLog = [&main] { runDailyLog(main.context()); };
    // "老婆專用": the toolbox, after the day has been saved.
    installToolbox(main);
}

} // namespace morrowby
