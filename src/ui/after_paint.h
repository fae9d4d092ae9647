// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Work that may wait until a window is on the screen: run once the window
// has painted next, so that it never delays what the operator sees.
#include <QWidget>
#include <functional>

namespace morrowby {

// Runs `call` (when not empty) from the event loop after the next paint of
// `window`; nothing when the window goes first.
void callAfterNextPaint(QWidget& window, std::function<void()> call);

} // namespace morrowby
