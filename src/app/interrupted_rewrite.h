// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// At start-up, before any window reads a stored file: a rewrite of the
// question list that a killed run left half done is finished, and the
// operator is told what was done (or why it could not be).
#include "core/program_folder.h"
#include "core/prompts.h"

namespace morrowby {

void finishInterruptedRewriteAtStart(const ProgramFolder& folder, Prompts& prompts);

} // namespace morrowby
