// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/spreadsheet.h"

namespace morrowby {

SpreadsheetError::SpreadsheetError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

} // namespace morrowby
