// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The start of a run, Main: the start-up notice and what follows its answer.
#include "ui/app_context.h"

#include <memory>

namespace morrowby {

class frmMain;

inline const QString StartNotice
    = QStringLiteral("歡迎使用 Morrowby 問題統計程式。\n\n"
                     "請先按「載入」選擇今日或往日的資料，再以「+」「-」記錄每封來信所問的問題，"
                     "並記得按「儲存」保存當天的次數。\n\n"
                     "按「確定」開始，按「取消」結束程式。");

// The start of a run: the notice, then the tally window (captioned with
// today's date) on OK, and then the counts the last run left unsaved offered
// back (recovery_offer.h); nothing on Cancel, and the program ends. Without
// `showNotice` (--accept-notice) the notice counts as answered with OK.
std::unique_ptr<frmMain> Main(AppContext& context, bool showNotice = true);

} // namespace morrowby
