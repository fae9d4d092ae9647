// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes given to the day file reader give records or a clear error: never
// more records than the table holds, never a record the writer could not
// write back, never a crash or a read past the bytes (the sanitizers watch
// that). Each input is read both ways a program reads day files: whole, with
// its line count first, and with a known number of questions; the known
// count goes the way the ranking and the report go, by the fast way where it
// takes the bytes, and that must give what the full parser gives.
#include "core/day_file.h"
#include "core/written_day_records.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace morrowby;

namespace {

const QString FileName = QStringLiteral("fuzz.sco");

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "day file reader: %s %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

void check(bool ok, const char* what, const QString& detail = {})
{
    if (!ok)
        fail(what, detail);
}

void checkRecords(const DayFileContent& content)
{
    check(content.records.size() <= size_t(TableCapacity), "more records than the table holds");
    if (content.problem) {
        check(!content.problem->message.isEmpty(), "an error without a message");
        check(content.problem->message.contains(FileName), "an error that does not name the file",
              content.problem->message);
    }
    for (const DayRecord& r : content.records) {
        // The format has no escape: a field never holds what ends it.
        for (const QString* field : {&r.number, &r.text}) {
            check(!field->contains(u'"'), "a field with a double quote", *field);
            check(!field->contains(u'\r') && !field->contains(u'\n'), "a field with a line break", *field);
        }
        if (!r.numberQuoted)
            check(!r.number.contains(u','), "a bare number with a comma", r.number);
        if (r.count)
            check(std::isfinite(*r.count), "a count that is not a finite number");
    }
}

bool sameRecords(const DayRecords& a, const DayRecords& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].number != b[i].number || a[i].numberQuoted != b[i].numberQuoted || a[i].text != b[i].text
            || countText(a[i].count) != countText(b[i].count))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const DayFileContent whole = parseDayFile(bytes, FileName);
    checkRecords(whole);
    if (whole.problem) {
        // The records before the fault: fewer than a full table.
        check(whole.records.size() < size_t(TableCapacity), "a full table and an error");
    } else {
        // What a load accepts, a save writes back and the next load reads
        // the same: a day read once is never lost at its next save.
        auto encoded = encodeDayFile(whole.records);
        if (encoded) {
            const DayFileContent again = parseDayFile(*encoded, FileName);
            check(!again.problem, "a saved day that does not read back",
                  again.problem ? again.problem->message : QString());
            check(sameRecords(whole.records, again.records), "a saved day that reads back different");
        }
    }

    // The windows that know the number of questions read only that many.
    const int count = int(size % (TableCapacity + 1));
    const DayFileContent known = parseDayFile(bytes, FileName, count);
    checkRecords(known);
    check(known.records.size() <= size_t(count), "more records than asked for");
    if (!known.problem)
        check(known.records.size() == size_t(count), "fewer records than asked for and no error");

    static WrittenRecords fast, beside;
    if (splitWrittenRecords(bytes, count, fast)) {
        // The next file of a ranking is read beside this one: the same bytes
        // with one byte changed, inserted or cut at a place the input
        // chooses must still give what the full parser gives.
        QByteArray next = bytes.toByteArray();
        const qsizetype at = qsizetype(size > 0 ? data[0] % size : 0);
        switch (size > 1 ? data[1] % 3 : 0) {
        case 0:
            next.insert(at, char(size > 2 ? data[2] : '1'));
            break;
        case 1:
            next.remove(at, 1);
            break;
        default:
            next[at] = char(size > 2 ? data[2] : '1');
        }
        if (splitWrittenRecords(next, count, beside, {bytes, &fast})) {
            const DayFileContent again = parseDayFile(next, FileName, count);
            check(!again.problem, "the fast way beside a known file takes what the full parser refuses",
                  again.problem ? again.problem->message : QString());
            check(beside.size == int(again.records.size()), "the fast way beside a known file reads another size");
            for (int i = 0; i < beside.size; ++i) {
                const DayRecord& r = again.records[size_t(i)];
                check(decodeWrittenText(next, beside.number[i]) == r.number
                          && decodeWrittenText(next, beside.text[i]) == r.text
                          && countText(beside.count[i]) == countText(r.count)
                          && std::signbit(beside.count[i].value_or(0)) == std::signbit(r.count.value_or(0)),
                      "the fast way beside a known file reads another record", r.text);
            }
        }
        check(!known.problem, "the fast way takes what the full parser refuses",
              known.problem ? known.problem->message : QString());
        check(fast.size == int(known.records.size()), "the fast way reads another number of records");
        for (int i = 0; i < fast.size; ++i) {
            const DayRecord& r = known.records[size_t(i)];
            check(decodeWrittenText(bytes, fast.number[i]) == r.number, "the fast way reads another number", r.number);
            check(decodeWrittenText(bytes, fast.text[i]) == r.text, "the fast way reads another text", r.text);
            check(fast.count[i].has_value() == r.count.has_value()
                      && (!r.count
                          || (*fast.count[i] == *r.count && std::signbit(*fast.count[i]) == std::signbit(*r.count))),
                  "the fast way reads another count", countText(r.count));
        }
    }
    return 0;
}
