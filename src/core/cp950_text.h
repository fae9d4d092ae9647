// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The text files of the program folder (day files, the help text): code page
// 950 (Big5), or UTF-8 when they begin with a byte-order mark; lines end in
// CR LF.
#include "core/result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <optional>
#include <vector>

namespace morrowby {

// Qt's name of code page 950, for every encoder and decoder of these files.
inline constexpr const char* Cp950Codec = "windows-950";

enum class Undecodable {
    Refuse,  // bytes that do not decode make the whole text an error
    Replace, // they come out as replacement characters
};

// The text of a whole file; `fileName` names it in the messages.
Result<QString> decodeCp950Text(QByteArrayView bytes, const QString& fileName, Undecodable undecodable);

// The lines of a text, each ended by CR LF, a lone CR or LF, or the end of
// the text; a final line end adds no empty line. At most `limit` lines
// (every one when negative).
std::vector<QStringView> splitTextLines(QStringView text, int limit = -1);

// The same lines split on the bytes, before decoding: no byte of a Big5 or
// UTF-8 character is a CR or LF, so the lines are those of the decoded text,
// and only the lines that are used need decoding.
std::vector<QByteArrayView> splitByteLines(QByteArrayView bytes, int limit = -1);

// Decodes one line after another (the byte-order mark already taken off a
// UTF-8 text).
class Cp950LineDecoder {
public:
    explicit Cp950LineDecoder(bool utf8);
    bool isValid() const { return decoder_.isValid(); }
    // Nothing when a byte does not decode. After that the decoder keeps
    // reporting an error (resetState does not clear it for code page 950):
    // a reader stops at the first line that fails.
    std::optional<QString> decode(QByteArrayView line);

private:
    QStringDecoder decoder_;
};

} // namespace morrowby
