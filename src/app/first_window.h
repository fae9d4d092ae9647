// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// For benchmarks and tests of the start: once the first window of the run is
// on the screen (shown and painted), its class and object name are written
// to standard output (a message box's text to the error output) and the
// program ends, as if that window were closed.
class QApplication;

namespace morrowby {

void quitAfterFirstWindow(QApplication& app);

} // namespace morrowby
