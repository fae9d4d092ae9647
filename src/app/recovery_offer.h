// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// After the start-up notice: the counts that the last run left unsaved (in
// the press journal) are offered back. Yes loads their day and replays them;
// No keeps the journal aside under a name with the date and time. A journal
// whose question list is no longer the day file's is refused and kept aside.
#include "core/press_journal.h"

#include <QString>

namespace morrowby {

class frmMain;

// The question asked for unsaved changes.
QString recoveryQuestion(const UnsavedChanges& changes);

// Nothing happens (beyond one look for the file) when the journal is missing
// or holds nothing unsaved.
void offerRecovery(frmMain& main);

} // namespace morrowby
