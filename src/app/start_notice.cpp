// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_notice.h"

#include "app/recovery_offer.h"
#include "tally/frmMain.h"

namespace morrowby {

std::unique_ptr<frmMain> Main(AppContext& context, bool showNotice)
{
    if (showNotice && !context.prompts.okCancel(StartNotice))
        return nullptr;
    auto main = std::make_unique<frmMain>(context);
    main->show();
    main->setWindowTitle(main->windowTitle() + u' ' + context.todayText());
    // What the last run left unsaved, offered back.
    offerRecovery(*main);
    return main;
}

} // namespace morrowby
