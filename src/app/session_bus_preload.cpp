// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/session_bus_preload.h"

#include <QDBusConnection>

namespace morrowby {

std::future<void> preloadSessionBus()
{
    // The connection is the process's shared one, the one the bridge asks for.
    return std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
}

} // namespace morrowby
