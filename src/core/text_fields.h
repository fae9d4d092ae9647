// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A text as one field of a tab-separated line (the press journal, the list
// rewrite's commit record): UTF-8, with backslash, tab, CR and LF written
// \\ \t \r \n, so that no text can end a field or a line early.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace morrowby {

QByteArray escapedField(const QString& text);
// Nothing for a field with an escape that is not one of the four.
std::optional<QString> unescapedField(QByteArrayView field);

} // namespace morrowby
