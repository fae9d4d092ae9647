// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/record_set_encoder.h"

#include "core/cp950_text.h"
#include "core/day_file_bytes.h"

#include <QStringEncoder>

namespace morrowby {

namespace {

// Code page 950 keeps no state between characters, so pieces encoded apart
// join to the bytes of the whole text.
QByteArray encoded(const QString& text, QString& refusal)
{
    QStringEncoder cp950(Cp950Codec, QStringConverter::Flag::Stateless);
    QByteArray bytes = cp950.encode(text);
    if (cp950.hasError())
        refusal = QStringLiteral("資料含有 Big5 無法表示的字元。");
    return bytes;
}

} // namespace

const RecordSetEncoder::Piece& RecordSetEncoder::questionText(const QString& text)
{
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        Piece piece;
        if (auto bad = checkQuestionText(text))
            piece.refusal = bad->message;
        else
            piece.bytes = encoded(text, piece.refusal);
        it = texts_.insert(text, piece);
    }
    return *it;
}

const RecordSetEncoder::Piece& RecordSetEncoder::number(const QString& text)
{
    auto it = numbers_.find(text);
    if (it == numbers_.end()) {
        Piece piece;
        if (text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n') || text.contains(u','))
            piece.refusal = QStringLiteral("題號「%1」不符合檔案格式。").arg(text);
        else
            piece.bytes = encoded(text, piece.refusal);
        it = numbers_.insert(text, piece);
    }
    return *it;
}

Result<QByteArray> RecordSetEncoder::encode(const DayRecords& records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * 64);
    for (const DayRecord& r : records) {
        const Piece& text = questionText(r.text);
        if (!text.refusal.isEmpty())
            return Error{text.refusal};
        const Piece& n = number(r.number);
        if (!n.refusal.isEmpty())
            return Error{n.refusal};
        if (r.numberQuoted)
            bytes += '"' + n.bytes + '"';
        else
            bytes += n.bytes;
        // A count is written in digits, a sign and a point only.
        bytes += ",\"" + text.bytes + "\"," + countText(r.count).toLatin1() + "\r\n";
    }
    // The next load would take these bytes for a UTF-8 byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Error{QStringLiteral("題號「%1」不符合檔案格式。").arg(records.front().number)};
    if (bytes.size() > DayFileByteLimit)
        return Error{QStringLiteral("資料有 %1 位元組，超過日報檔的上限 %2 位元組，沒有寫入。")
                         .arg(bytes.size())
                         .arg(DayFileByteLimit)};
    return bytes;
}

} // namespace morrowby
