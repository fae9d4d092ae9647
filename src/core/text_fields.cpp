// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text_fields.h"

namespace morrowby {

// Writes a text as one escaped field and reads it back, each in a single pass over the UTF-8
// bytes. Bytes of characters beyond ASCII are all 0x80 or higher, so none is mistaken for one of
// the four escaped ones.
QByteArray escapedField(const QString& text)
{
    QByteArray out;
    for (char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> unescapedField(QByteArrayView field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\') {
            // Steps onto the letter after the backslash, so an escaped backslash followed by n
            // gives those two characters, not a line feed. A field ending in a lone backslash is
            // refused.
            if (++i == field.size())
                return std::nullopt;
            switch (field[i]) {
            case '\\':
                c = '\\';
                break;
            case 't':
                c = '\t';
                break;
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            default:
                return std::nullopt;
            }
        }
        out += c;
    }
    return QString::fromUtf8(out);
}

} // namespace morrowby
