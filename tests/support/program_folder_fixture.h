// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A program folder with scripted prompts and the context that the windows
// share, for the tests of windows.
#include "support/temp_program_folder.h"
#include "ui/app_context.h"

namespace morrowby::test {

// The folder session with a context whose today is the session's day.
struct TestSession : FolderSession {
    AppContext context{dir.folder(), prompts, [this] { return day; }};
};

} // namespace morrowby::test
