#pragma once
// Gives the tally window's "今日排行", "累積排行" and "格式設定" their windows.
#include <functional>

namespace morrowby {

class frmMain;
class frm10Score;
class frmFormat;

// Where the workbook exports reach the windows: `rankingCreated` runs once,
// when frm10Score is made at its first opening (the instance lives for the
// run); `formatCreated` runs at every opening of frmFormat, which is a new
// window each time. Both are the place to fill the window's `exports`.
struct StatisticsHooks {
    std::function<void(frm10Score&)> rankingCreated;
    std::function<void(frmFormat&)> formatCreated;
};

void installStatistics(frmMain& main, StatisticsHooks hooks = {});

} // namespace morrowby
