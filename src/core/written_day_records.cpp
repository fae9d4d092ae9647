// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/written_day_records.h"

#include "core/cp950_text.h"

#include <QList>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace morrowby {

namespace {

constexpr int FirstLead = 0x81, LastLead = 0xFE;
constexpr int TrailsPerLead = 0xFF - 0x40; // 0x40 .. 0xFE

// What code page 950 makes of every single byte below 0x80 and of every
// lead/trail pair, taken once from the same decoder the full parser uses, so
// that a text decoded here is the text the full parser would give. 0 marks
// bytes the table does not vouch for; the fast way then gives up.
struct Cp950Table {
    std::array<char16_t, 0x80> single{};
    std::array<char16_t, (LastLead - FirstLead + 1) * TrailsPerLead> pair{};
    // The same as bits, small enough to stay in the first-level cache: bit
    // (lead << 8 | trail) of `pairs`, bit b of `singles`.
    std::array<std::uint64_t, 65536 / 64> pairs{};
    std::array<std::uint64_t, 2> singles{};
};

// A decoder that has met an error keeps saying so (resetState does not clear
// it for code page 950), so every probe that may fail gets a fresh one.
QString probe(QByteArrayView bytes, bool& failed)
{
    QStringDecoder decoder(Cp950Codec, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    failed = !decoder.isValid() || decoder.hasError();
    return text;
}

std::unique_ptr<Cp950Table> buildTable()
{
    auto table = std::make_unique<Cp950Table>();
    bool failed = false;
    QByteArray singles;
    for (int b = 0; b < 0x80; ++b)
        singles += char(b);
    const QString s = probe(singles, failed);
    if (failed || s.size() != 0x80)
        return table; // nothing vouched for: every file goes to the full parser
    for (int b = 0; b < 0x80; ++b) {
        // A CR or LF inside a field would end the line for the full parser.
        if (s[b].unicode() == b && b != '\r' && b != '\n') {
            table->single[b] = char16_t(b);
            table->singles[b / 64] |= std::uint64_t(1) << (b % 64);
        }
    }
    const auto keep = [&](int lead, int trail, QStringView c) {
        if (c.size() != 1 || c[0].unicode() < 0x80 || c[0].unicode() == 0xFFFD || c[0].isSurrogate())
            return;
        table->pair[(lead - FirstLead) * TrailsPerLead + (trail - 0x40)] = c[0].unicode();
        const int bit = lead << 8 | trail;
        table->pairs[bit / 64] |= std::uint64_t(1) << (bit % 64);
    };
    const auto isTrail = [](int trail) { return trail <= 0x7E || trail >= 0xA1; };
    for (int lead = FirstLead; lead <= LastLead; ++lead) {
        // A whole row at once, each pair on a line of its own; a row with a
        // fault is taken pair by pair.
        QByteArray row;
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (isTrail(trail))
                row.append(char(lead)).append(char(trail)).append('\n');
        const QString decoded = probe(row, failed);
        const QList<QStringView> pairs = QStringView(decoded).split(u'\n');
        const bool whole = !failed && pairs.size() == row.size() / 3 + 1;
        int k = 0;
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (!isTrail(trail))
                continue;
            if (whole) {
                keep(lead, trail, pairs[k++]);
            } else {
                const char bytes[2] = {char(lead), char(trail)};
                const QString one = probe(QByteArrayView(bytes, 2), failed);
                if (!failed)
                    keep(lead, trail, one);
            }
        }
    }
    return table;
}

const Cp950Table& table()
{
    static const std::unique_ptr<Cp950Table> built = buildTable();
    return *built;
}

char16_t pairChar(const Cp950Table& t, unsigned char lead, unsigned char trail)
{
    if (lead < FirstLead || lead > LastLead || trail < 0x40 || trail > 0xFE)
        return 0;
    return t.pair[(lead - FirstLead) * TrailsPerLead + (trail - 0x40)];
}

// Every byte of the span is part of a character the table knows.
bool cleanBig5(const unsigned char* b, qsizetype size, const Cp950Table& t)
{
    const unsigned char* const end = b + size;
    while (b < end) {
        const unsigned c = *b;
        if (c < 0x80) {
            if (!(t.singles[c / 64] >> (c % 64) & 1))
                return false;
            ++b;
        } else {
            if (b + 1 == end)
                return false;
            const unsigned bit = c << 8 | b[1];
            if (!(t.pairs[bit / 64] >> (bit % 64) & 1))
                return false;
            b += 2;
        }
    }
    return true;
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// A count as the full parser takes it: empty, or -?digits(.digits)? within
// the count limit.
bool readCount(const char* from, const char* to, CountValue& count)
{
    if (from == to) {
        count = CountValue{};
        return true;
    }
    const char* p = from;
    if (*p == '-')
        ++p;
    const char* digits = p;
    while (p < to && isDigit(*p))
        ++p;
    if (p == digits)
        return false;
    if (p < to && *p == '.') {
        const char* fraction = ++p;
        while (p < to && isDigit(*p))
            ++p;
        if (p == fraction)
            return false;
    }
    if (p != to)
        return false;
    // Whole counts of up to 15 digits are exact as doubles: no conversion
    // needed (-0 stays -0, as the full parser reads it).
    if (p - digits <= 15 && std::find(digits, to, '.') == to) {
        std::int64_t whole = 0;
        for (const char* d = digits; d < to; ++d)
            whole = whole * 10 + (*d - '0');
        const double value = *from == '-' ? -double(whole) : double(whole);
        if (!withinCountLimit(value))
            return false;
        count = value;
        return true;
    }
    double value = 0;
    const auto done = std::from_chars(from, to, value);
    if (done.ec != std::errc() || done.ptr != to || !withinCountLimit(value))
        return false;
    count = value;
    return true;
}

} // namespace

bool splitWrittenRecords(QByteArrayView bytes, int count, WrittenRecords& out, const KnownRecords& known)
{
    if (count < 0 || count > TableCapacity)
        return false;
    const Cp950Table& t = table();
    const char* const base = bytes.data();
    const char* const end = base + bytes.size();
    if (bytes.size() >= 3 && std::memcmp(base, "\xEF\xBB\xBF", 3) == 0)
        return false; // UTF-8: the full parser's
    const auto* u = reinterpret_cast<const unsigned char*>(base);
    const WrittenRecords* const same = known.records;
    const char* p = base;
    out.size = 0;
    for (int r = 0; r < count; ++r) {
        if (p >= end)
            return false; // too few records: the full parser says so
        const char* countFrom = nullptr;
        if (same && r < same->size) {
            // The same head as the known record: the same fields, already
            // found clean.
            const ByteSpan h = same->head[r];
            if (end - p >= h.size && std::memcmp(p, known.bytes.data() + h.from, size_t(h.size)) == 0) {
                const qsizetype shift = (p - base) - h.from;
                out.head[r] = {p - base, h.size};
                out.number[r] = {same->number[r].from + shift, same->number[r].size};
                out.text[r] = {same->text[r].from + shift, same->text[r].size};
                countFrom = p + h.size;
            }
        }
        if (!countFrom) {
            // The fields first; where the line ends is checked after the
            // count. A quote looked for past the end of the line takes a CR
            // or LF into the text, which its check then refuses.
            const char* q = p;
            ByteSpan number;
            if (*q == '"') {
                ++q;
                while (q < end && *q != '"' && *q != '\r' && *q != '\n')
                    ++q;
                if (q == end || *q != '"')
                    return false;
                number = {p + 1 - base, q - p - 1};
                ++q;
            } else {
                while (q < end && isDigit(*q))
                    ++q;
                if (q == p)
                    return false;
                number = {p - base, q - p};
            }
            if (end - q < 2 || q[0] != ',' || q[1] != '"')
                return false;
            q += 2;
            const char* close = static_cast<const char*>(std::memchr(q, '"', size_t(end - q)));
            if (!close || end - close < 2 || close[1] != ',')
                return false;
            const ByteSpan text{q - base, close - q};
            if (!cleanBig5(u + number.from, number.size, t) || !cleanBig5(u + text.from, text.size, t))
                return false;
            countFrom = close + 2;
            out.head[r] = {p - base, countFrom - p};
            out.number[r] = number;
            out.text[r] = text;
        }
        // The count: most are a few digits ending the line.
        const char* countEnd = countFrom;
        std::int64_t whole = 0;
        while (countEnd < end && isDigit(*countEnd) && countEnd - countFrom < 15)
            whole = whole * 10 + (*countEnd++ - '0');
        if (countEnd == end || *countEnd == '\r' || *countEnd == '\n') {
            if (countEnd == countFrom) {
                out.count[r] = CountValue{};
            } else {
                if (!withinCountLimit(double(whole)))
                    return false;
                out.count[r] = double(whole);
            }
        } else {
            while (countEnd < end && (isDigit(*countEnd) || *countEnd == '-' || *countEnd == '.'))
                ++countEnd;
            if (!readCount(countFrom, countEnd, out.count[r]))
                return false;
        }
        // The line ends at LF, CR LF or the end of the file (a CR alone
        // there too); anything else is the full parser's.
        const char* next = countEnd;
        if (next < end && *next == '\r')
            ++next;
        if (next < end && *next == '\n')
            ++next;
        else if (next < end && next != countEnd)
            return false; // a CR alone ends a line for the full parser
        if (next == countEnd && next != end)
            return false;
        out.size = r + 1;
        p = next;
    }
    return true;
}

QString decodeWrittenText(QByteArrayView bytes, ByteSpan span)
{
    const Cp950Table& t = table();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + span.from);
    QString text(span.size, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(text.data());
    qsizetype n = 0;
    for (qsizetype i = 0; i < span.size; ++i) {
        if (b[i] < 0x80) {
            to[n++] = t.single[b[i]];
        } else {
            to[n++] = pairChar(t, b[i], b[i + 1]);
            ++i;
        }
    }
    text.truncate(n);
    return text;
}

} // namespace morrowby
