// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A name for a new file or folder that never replaces anything: archives,
// backups, journals and lists kept aside.
#include "core/program_folder.h"

#include <functional>

namespace morrowby {

// `wanted` when nothing stands at that name (not even a link or a pipe) and
// `alsoTaken` does not refuse it, else the first such "<stem>-2<ext>",
// "<stem>-3<ext>", ...
fs::path freePath(const fs::path& wanted, const std::function<bool(const fs::path&)>& alsoTaken = {});

} // namespace morrowby
