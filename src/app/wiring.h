// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The links from the tally window's toolbar to the windows of the other subsystems.
namespace morrowby {

class frmMain;

// Gives the tally window's toolbar the windows of the other subsystems:
// "今日排行", "累積排行", "格式設定" and "老婆專用".
void wireWindows(frmMain& main);

} // namespace morrowby
