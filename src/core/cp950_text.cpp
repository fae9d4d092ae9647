// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/cp950_text.h"

#include <QStringDecoder>

namespace morrowby {

Result<QString> decodeCp950Text(QByteArrayView bytes, const QString& fileName, Undecodable undecodable)
{
    QString text;
    bool failed = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // decode() converts when its result is assigned to a QString, so hasError() must be read
        // after this line. The three mark bytes are cut off first and do not show up in the text.
        text = utf8.decode(bytes.sliced(3));
        failed = utf8.hasError();
    } else {
        QStringDecoder cp950(Cp950Codec, QStringConverter::Flag::Stateless);
        // UTF-8 is built into Qt, but code page 950 depends on what the platform provides, so only
        // this decoder is checked.
        if (!cp950.isValid())
            return Error{QStringLiteral("系統不支援 Big5（code page 950）編碼，無法讀取檔案 %1").arg(fileName)};
        text = cp950.decode(bytes);
        failed = cp950.hasError();
    }
    // Bytes that do not decode come out as replacement characters.
    if (undecodable == Undecodable::Refuse && (failed || text.contains(QChar::ReplacementCharacter)))
        return Error{QStringLiteral("檔案 %1 含有無法辨識的字元（不是 Big5 或 UTF-8 編碼）").arg(fileName)};
    // With Undecodable::Replace a failed decode still arrives here, and the text is returned with
    // its replacement characters.
    return text;
}

namespace {

// Lines of characters or of bytes, by the same rule.
template <class View>
std::vector<View> splitLines(View text, int limit)
{
    std::vector<View> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // A limit of 0 gives no lines, and so does an empty text. Stopping at the limit leaves the
    // rest of the text unscanned.
    while (start < n && (limit < 0 || int(lines.size()) < limit)) {
        qsizetype i = start;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        // The line is a view into the caller's text, which must outlive the returned list.
        lines.push_back(text.sliced(start, i - start));
        // A CR and the LF after it are taken as one line end, so "a\r\n\r\nb" gives "a", "" and
        // "b", and "a\r\n" gives just "a".
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n')
            ++i;
        start = i;
    }
    return lines;
}

} // namespace

std::vector<QStringView> splitTextLines(QStringView text, int limit)
{
    return splitLines(text, limit);
}

std::vector<QByteArrayView> splitByteLines(QByteArrayView bytes, int limit)
{
    return splitLines(bytes, limit);
}

// One decoder serves all the lines of a file. The codec is chosen here, and the caller asks
// isValid() before the first decode().
Cp950LineDecoder::Cp950LineDecoder(bool utf8)
    : decoder_(utf8 ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
                    : QStringDecoder(Cp950Codec, QStringConverter::Flag::Stateless))
{
}

std::optional<QString> Cp950LineDecoder::decode(QByteArrayView line)
{
    // Storing the result in a QString runs the conversion; the error state tested next would
    // otherwise not yet cover this line.
    QString text = decoder_.decode(line);
    // Bytes that do not decode come out as replacement characters.
    if (decoder_.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

} // namespace morrowby
