#include "wiring.h"

#include "stats/install_statistics.h"
#include "tally/frmMain.h"

namespace morrowby {

void wireWindows(frmMain& main)
{
    (void)main;
    // "今日排行", "累積排行" and "格式設定"; the workbook exports reach their
    // windows through the hooks (StatisticsHooks) to fill in `exports`.
    installStatistics(main);
}

} // namespace morrowby
