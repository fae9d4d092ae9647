// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fast way through a day file gives exactly what the full parser gives,
// or leaves the file to it: checked over the fuzz seeds, the supplied
// question list, written days and many mutations of them.
#include "support/temp_program_folder.h"
#include "support/test_data.h"
#include "core/day_file.h"
#include "core/day_records_reader.h"
#include "core/written_day_records.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// The fuzz corpus and the supplied list are found from here, so these tests read the source tree
// and not a copy of it.
const fs::path Source = installationFolder().parent_path();

// The order matters to a caller: the encoded day goes in last, and another test takes it with
// seeds().back(). A corpus folder that is missing lists no names, which leaves just the supplied
// list and the encoded day.
std::vector<QByteArray> seeds()
{
    std::vector<QByteArray> out;
    const QDir corpus(toQString(Source / "tests" / "fuzz" / "corpus" / "day_file"));
    for (const QString& name : corpus.entryList(QDir::Files))
        out.push_back(readBytes(Source / "tests" / "fuzz" / "corpus" / "day_file" / toPath(name)));
    out.push_back(readBytes(Source / "installation" / "Report" / "sample.tx_"));
    DayRecords written;
    // The remainders mix the cases. Question 3 gets -3.25, question 4 gets 148, question 5 has no
    // count, and question 7 has the flag false with a count of 259. The text holds an ASCII comma,
    // so a split that ignored the quotes would cut the field there.
    for (int q = 1; q <= 51; ++q)
        written.push_back({QString::number(q), q % 7 != 0,
                           QStringLiteral("第 %1 題：收不到信件時，印表機與帳號設定, 怎麼檢查？").arg(q),
                           q % 5 == 0 ? CountValue{} : CountValue{q % 3 ? double(q * 37) : -q - 0.25}});
    out.push_back(*encodeDayFile(written));
    return out;
}

// Two empty counts are the same and an empty one differs from 0. The sign bit is compared as well
// because -0.0 == 0.0 is true, which would hide a lost minus sign.
bool sameCount(const CountValue& a, const CountValue& b)
{
    return a.has_value() == b.has_value() && (!a || (*a == *b && std::signbit(*a) == std::signbit(*b)));
}

struct Comparison {
    int fast = 0;
    int all = 0;
};

// When the fast way takes the bytes, the full parser reads the same records
// without a problem; so too when they are split beside a file read before
// (`known`), whose records the fast way takes over where they begin alike.
void compare(QByteArrayView bytes, int count, Comparison& seen, const KnownRecords& known = {})
{
    // Counted before the split, so refused bytes count here but not in `fast`; the share of the
    // two shows how often the fast way was taken.
    ++seen.all;
    WrittenRecords fast;
    // A refusal is a correct answer for any bytes, so it ends the comparison without a failure.
    if (!splitWrittenRecords(bytes, count, fast, known))
        return;
    ++seen.fast;
    const DayFileContent full = parseDayFile(bytes, "d.sco", count);
    const auto what = [&] { return bytes.toByteArray().toHex().toStdString() + " count " + std::to_string(count); };
    ASSERT_FALSE(full.problem) << what() << ": " << full.problem->message.toStdString();
    // The sizes must agree before the loop, which indexes the full parser's records by the fast
    // way's size.
    ASSERT_EQ(fast.size, int(full.records.size())) << what();
    for (int i = 0; i < fast.size; ++i) {
        const DayRecord& r = full.records[size_t(i)];
        // The fields are decoded out of `bytes`, so they have to be read with the same bytes that
        // were split.
        ASSERT_EQ(decodeWrittenText(bytes, fast.number[i]), r.number) << what() << " record " << i;
        ASSERT_EQ(decodeWrittenText(bytes, fast.text[i]), r.text) << what() << " record " << i;
        ASSERT_TRUE(sameCount(fast.count[i], r.count)) << what() << " record " << i;
    }
}

// Works on its own copy and makes one to four edits in a row, each on the result of the one
// before. Of five equal chances two overwrite a byte, and one each inserts, removes or truncates.
QByteArray mutated(QByteArray bytes, std::mt19937& random)
{
    // A braced list of characters gets no terminator, so sizeof is exactly the number of bytes to
    // draw from, the listed '\0' among them.
    static const char interesting[]
        = {'"',    ',',    '\r',   '\n',   ' ',    '\t',   '-',    '.',    '0',    '9',    '+',    'e',    '\0',
           '\x40', '\x7E', '\x7F', '\x80', '\xA1', '\xA4', '\xC6', '\xF9', '\xFE', '\xFF', '\xEF', '\xBB', '\xBF'};
    std::uniform_int_distribution<int> pick(0, 99);
    const int edits = 1 + pick(random) % 4;
    for (int e = 0; e < edits; ++e) {
        // The empty case is kept apart because a remainder by size 0 is undefined. A truncation at
        // 0 empties the bytes, and a later insertion can still fill them again.
        const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(random() % size_t(bytes.size()));
        const char byte = pick(random) < 70 ? interesting[random() % sizeof interesting] : char(random());
        switch (pick(random) % 5) {
        case 0:
        case 1:
            if (!bytes.isEmpty())
                bytes[at] = byte;
            break;
        case 2:
            bytes.insert(at, byte);
            break;
        case 3:
            // Takes out one to three bytes; near the end QByteArray removes what is there and
            // stops.
            bytes.remove(at, 1 + pick(random) % 3);
            break;
        case 4:
            bytes.truncate(at);
            break;
        }
    }
    return bytes;
}

} // namespace

TEST(WrittenDayRecords, FastWayEqualsTheFullParserOverSeedsAndMutations)
{
    Comparison seen;
    // A fixed seed repeats the same mutations on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(2026);
    const std::vector<QByteArray> all = seeds();
    for (const QByteArray& seed : all) {
        for (int count = 0; count <= TableCapacity; ++count)
            compare(seed, count, seen);
        WrittenRecords seedRecords;
        // The || stops at the first count that the fast way takes, so seedRecords holds that
        // split. When all three are refused, seedFast keeps the records from being used below.
        const bool seedFast = splitWrittenRecords(seed, TableCapacity, seedRecords)
            || splitWrittenRecords(seed, 35, seedRecords) || splitWrittenRecords(seed, 3, seedRecords);
        for (int m = 0; m < 1500; ++m) {
            const QByteArray bytes = mutated(seed, random);
            // The last count is drawn once per mutation, from 0 to 51. With a known seed each
            // count is compared twice, which makes 12 comparisons per mutation.
            for (int count : {1, 2, 3, 35, 51, int(random() % 52)}) {
                compare(bytes, count, seen);
                // The seed's bytes and its records are passed together and both outlive the call.
                // The mutation often begins like the seed, which brings the taking over of known
                // records into play.
                if (seedFast)
                    compare(bytes, count, seen, {seed, &seedRecords});
            }
            // An ASSERT inside compare leaves compare alone. Without this check the loops would go
            // on and bury the first failure under thousands more.
            if (HasFatalFailure())
                return;
        }
    }
    // The fast way is really taken, not left to the full parser every time.
    EXPECT_GT(seen.fast, seen.all / 10) << seen.fast << " of " << seen.all;
}

// The last of the refused strings is a plain record, but two are asked for and it holds one.
TEST(WrittenDayRecords, WrittenFilesAndTheSuppliedListTakeTheFastWay)
{
    WrittenRecords fast;
    const QByteArray list = readBytes(Source / "installation" / "Report" / "sample.tx_");
    EXPECT_TRUE(splitWrittenRecords(list, 35, fast));
    EXPECT_TRUE(splitWrittenRecords(seeds().back(), 51, fast));
    // What the fast way leaves to the full parser.
    for (const char* bytes : {"\"1\", \"a\",1\r\n", "\"1\",a,1\r\n", "\"1\",\"a\",+1\r\n", "\"1\",\"a\", 1\r\n",
                              "\"1\",\"a\",1e3\r\n", "\"1\",\"a\",1000000000000\r\n", "\xEF\xBB\xBF\"1\",\"a\",1\r\n",
                              "\"1\",\"\xA4\",1\r\n", "\"1\",\"a\",1\r\n"})
        EXPECT_FALSE(splitWrittenRecords(QByteArrayView(bytes), 2, fast)) << bytes;
}

TEST(WrittenDayRecords, ReaderGivesTheRecordsAndMessagesOfTheFullRead)
{
    TempProgramFolder dir;
    // The first two files hold the same records, the second with spaces and bare fields, so the
    // same kept texts are expected from both. The others hold too few records, a count that is no
    // number, or do not exist.
    dir.writeBytes("Report/fast.sco", big5(QStringLiteral("\"1\",\"忘記密碼\",3\r\n\"2\",\"印表機\",\r\n")));
    dir.writeBytes("Report/slow.sco", big5(QStringLiteral(" \"1\" , \"忘記密碼\" , 3 \r\n2,印表機,\r\n")));
    dir.writeBytes("Report/short.sco", "\"1\",\"a\",1\r\n");
    dir.writeBytes("Report/bad.sco", "\"1\",\"a\",1\r\n\"2\",\"b\",x\r\n");
    // One reader goes through all the files, so what it kept from slow.sco must survive the three
    // failed reads after it.
    DayRecordsReader reader;
    for (const char* name : {"fast.sco", "slow.sco", "short.sco", "bad.sco", "gone.sco"}) {
        const DayFileContent full = readDayRecords(dir.report(name), 2);
        const Failure failed = reader.read(dir.report(name), 2);
        ASSERT_EQ(failed.has_value(), full.problem.has_value()) << name;
        if (failed) {
            EXPECT_EQ(failed->message, full.problem->message);
        }
        // Checked after a failure too: the reader must then hold as many records as the full read
        // got before its problem.
        ASSERT_EQ(reader.size(), int(full.records.size())) << name;
        for (int i = 0; i < reader.size(); ++i)
            EXPECT_TRUE(sameCount(reader.count(i), full.records[size_t(i)].count)) << name << " " << i;
        if (!failed) {
            // The kept texts come from the last keep(), so it has to follow the read and precede
            // the checks on them.
            reader.keep();
            EXPECT_EQ(reader.keptText(0), "忘記密碼");
            EXPECT_EQ(reader.keptText(1), "印表機");
            EXPECT_EQ(reader.keptNumber(1), "2");
        }
    }
    // A failed read leaves the kept file's texts as they were.
    EXPECT_EQ(reader.keptText(1), "印表機");
}

TEST(WrittenDayRecords, ReaderTakesFilesLongerThanOneReadAndTheNextBesideTheLast)
{
    // Long texts make a file of some 20 KB, read in several reads; the next
    // file shares all heads but one with it.
    TempProgramFolder dir;
    DayRecords records;
    for (int q = 1; q <= TableCapacity; ++q)
        records.push_back({QString::number(q), true, QString(200, QChar(0x554F)) + QString::number(q),
                           q % 9 == 0 ? CountValue{} : CountValue{double(q * 3)}});
    dir.writeBytes("Report/long.sco", *encodeDayFile(records));
    // Question 8 shrinks from 201 characters to 5, so the records after it start earlier in the
    // file than they did in long.sco.
    records[7].text = QStringLiteral("改過的問題");
    // Question 9 had no count, being a multiple of 9; now it has one while its number and text
    // stay the same.
    records[8].count = 12.5;
    dir.writeBytes("Report/next.sco", *encodeDayFile(records));
    DayRecordsReader reader;
    // The order is part of the test: next.sco is read while the reader still keeps long.sco.
    for (const char* name : {"long.sco", "next.sco"}) {
        const DayFileContent full = readDayRecords(dir.report(name), TableCapacity);
        ASSERT_FALSE(full.problem);
        ASSERT_FALSE(reader.read(dir.report(name), TableCapacity)) << name;
        ASSERT_EQ(reader.size(), TableCapacity);
        reader.keep();
        for (int i = 0; i < reader.size(); ++i) {
            EXPECT_TRUE(sameCount(reader.count(i), full.records[size_t(i)].count)) << name << " " << i;
            EXPECT_EQ(reader.keptText(i), full.records[size_t(i)].text) << name << " " << i;
            EXPECT_EQ(reader.keptNumber(i), full.records[size_t(i)].number) << name << " " << i;
        }
    }
}
