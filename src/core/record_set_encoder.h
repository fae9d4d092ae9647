// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one encoder of a record set into the bytes of a day file, with every
// refusal a written file must pass to load again: a text or number that does
// not fit the format or code page 950, bytes that would read as a UTF-8
// byte-order mark, a file beyond the day file bound. The save of a day and
// the rewrite of every stored file both use it; the rewrite keeps one
// encoder for thousands of files, whose texts and numbers repeat, so each is
// checked and encoded once.
#include "core/day_file.h"

#include <QHash>

namespace morrowby {

class RecordSetEncoder {
public:
    Result<QByteArray> encode(const DayRecords& records);

private:
    struct Piece {
        QByteArray bytes;
        QString refusal;
    };
    const Piece& questionText(const QString& text);
    const Piece& number(const QString& text);

    QHash<QString, Piece> texts_, numbers_;
};

} // namespace morrowby
