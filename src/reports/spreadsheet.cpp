// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/spreadsheet.h"

namespace morrowby {

// Gives the exports one error type and one way to format cells. The message is kept twice, as
// UTF-8 for what() and as a QString for message().
SpreadsheetError::SpreadsheetError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

// If the font colour and the bold both fail, the interior colour is still set and the font
// colour's error is thrown.
void Range::setFormat(const CellFormat& format)
{
    std::optional<SpreadsheetError> first;
    const auto part = [&](auto&& set) {
        try {
            set();
        } catch (const SpreadsheetError& e) {
            if (!first)
                first = e;
        }
    };
    if (format.fontColorIndex)
        part([&] { setFontColorIndex(*format.fontColorIndex); });
    if (format.interiorColorIndex)
        part([&] { setInteriorColorIndex(*format.interiorColorIndex); });
    if (format.bold)
        part([&] { setBold(*format.bold); });
    if (first)
        throw *first;
}

} // namespace morrowby
