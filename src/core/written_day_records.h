// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The fast way through a day file in the form the writer writes it: records
// are split on the raw bytes (a Big5 trail byte is never '"', ',', CR, LF or
// a blank, so the split cannot fall inside a character), counts are read
// from the bytes, and a text is decoded only when it is asked for. Anything
// the fast way does not recognise is left to the full parser (day_file.h),
// which gives the same records or the message for the fault.
#include "core/count_value.h"
#include "core/question_table.h"

#include <QByteArrayView>
#include <QString>
#include <array>

namespace morrowby {

struct ByteSpan {
    qsizetype from = 0;
    qsizetype size = 0;
};

struct WrittenRecords {
    int size = 0;
    // Each record's bytes up to its count: `"number","text",`.
    std::array<ByteSpan, TableCapacity> head;
    std::array<ByteSpan, TableCapacity> number;
    std::array<ByteSpan, TableCapacity> text;
    std::array<CountValue, TableCapacity> count;
};

// Bytes already split and found clean: a record that begins with the same
// bytes up to its count as the known record at its place has the same
// number and text, clean too, and is not looked at again (every day file
// holds the same questions), so each distinct text is checked once.
struct KnownRecords {
    QByteArrayView bytes;
    const WrittenRecords* records = nullptr;
};

// Splits the first `count` records (0 .. 51) of `bytes` when each of them is
// `"number","text",count` or `number,"text",count` with a bare number of
// digits, every byte of them is code page 950 that decodes cleanly, and each
// count is one the full parser accepts. False for anything else: the full
// parser then reads the bytes. What follows the first `count` records is not
// looked at.
bool splitWrittenRecords(QByteArrayView bytes, int count, WrittenRecords& out, const KnownRecords& known = {});

// The text of a span of bytes that splitWrittenRecords accepted, decoded as
// code page 950 (the same characters the full parser gives).
QString decodeWrittenText(QByteArrayView bytes, ByteSpan span);

} // namespace morrowby
