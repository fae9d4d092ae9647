#pragma once
namespace morrowby {

class frmMain;

// Gives the tally window's toolbar the windows of the other subsystems:
// "今日排行", "累積排行", "格式設定", "匯入Excel" and "老婆專用". The exports
// go through the office of the window's context.
void wireWindows(frmMain& main);

} // namespace morrowby
