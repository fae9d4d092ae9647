// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/serial_number.h"

namespace morrowby {

QString serialNumber(int archivedWorkbooks)
{
    if (archivedWorkbooks < 0 || archivedWorkbooks > 999)
        return QString();
    return QStringLiteral("%1").arg(archivedWorkbooks, 3, 10, QLatin1Char('0'));
}

} // namespace morrowby
