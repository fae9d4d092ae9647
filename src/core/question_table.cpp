// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/question_table.h"

namespace morrowby {

QString editNumberText(const EditNumber& n)
{
    if (const auto* text = std::get_if<QString>(&n))
        return *text;
    return QString::number(std::get<int>(n));
}

} // namespace morrowby
