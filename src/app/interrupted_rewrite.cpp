// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/interrupted_rewrite.h"

#include "maintenance/rewrite_record.h"

namespace morrowby {

void finishInterruptedRewriteAtStart(const ProgramFolder& folder, Prompts& prompts)
{
    const RewriteFinish done = finishInterruptedRewrite(folder);
    if (!done.message.isEmpty())
        prompts.message(done.message);
}

} // namespace morrowby
