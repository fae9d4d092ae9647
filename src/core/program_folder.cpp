// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/program_folder.h"

namespace morrowby {

fs::path toPath(const QString& text)
{
#ifdef _WIN32
    return fs::path(text.toStdWString());
#else
    return fs::path(text.toUtf8().toStdString());
#endif
}

#ifndef _WIN32
namespace {

// The length of the UTF-8 sequence at `i`, or 0 when its bytes are not one.
std::size_t utf8Length(const std::string& s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = byte(i);
    const auto follows = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return follows(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned d = byte(i + 1);
        const bool second = (c == 0xE0) ? d >= 0xA0 && d <= 0xBF
            : (c == 0xED)               ? d >= 0x80 && d <= 0x9F
                                        : follows(i + 1);
        return second && follows(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned d = byte(i + 1);
        const bool second = (c == 0xF0) ? d >= 0x90 && d <= 0xBF
            : (c == 0xF4)               ? d >= 0x80 && d <= 0x8F
                                        : follows(i + 1);
        return second && follows(i + 2) && follows(i + 3) ? 4 : 0;
    }
    return 0;
}

} // namespace
#endif

// A name whose bytes are not UTF-8 shows each odd byte as \xNN, so that the
// operator can tell the file apart and find it.
QString toQString(const fs::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    const std::string& bytes = path.native();
    QString text = QString::fromUtf8(bytes);
    if (!text.contains(QChar::ReplacementCharacter))
        return text;
    text.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t n = utf8Length(bytes, i)) {
            text += QString::fromUtf8(bytes.data() + i, qsizetype(n));
            i += n;
        } else {
            text += QStringLiteral("\\x%1").arg(
                QString::number(static_cast<unsigned char>(bytes[i]), 16).toUpper().rightJustified(2, u'0'));
            ++i;
        }
    }
    return text;
#endif
}

} // namespace morrowby
