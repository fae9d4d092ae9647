// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The click of "匯入Excel" in the running program: the daily log export on
// the shared table, through the context's office, with a busy cursor while
// it works.
#include "ui/app_context.h"

namespace morrowby {

void runDailyLog(AppContext& context);

} // namespace morrowby
