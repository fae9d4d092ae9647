// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The desktop's session bus connected in a thread of its own while the first
// window is made. Qt's accessibility bridge, which screen readers talk to,
// connects to that bus when the first window's first text is set, and the
// window waits for it there; on a desktop without a bus address, connecting
// means trying to start a bus program and waiting for it to fail. The bridge
// then finds the connection made, or its failure known.
#include <future>

namespace morrowby {

// Starts connecting; the returned future, kept until the program ends (and
// before the application object goes), waits for it.
std::future<void> preloadSessionBus();

} // namespace morrowby
