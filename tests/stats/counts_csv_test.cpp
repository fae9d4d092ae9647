// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CSV of chosen days, read back by an independent reader (Python's csv
// module), and the days it cannot read.
#include "stats/counts_csv.h"
#include "stats/python_csv.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// An empty count, passed as {}, is not the same as 0.0: the CSV leaves its field empty, where a
// counted zero comes out as "0".
DayRecord record(const char* number, const QString& text, CountValue count)
{
    return DayRecord{QString::fromUtf8(number), true, text, count};
}

} // namespace

TEST(CountsCsv, ThreeDaysReadBackByAnIndependentReader)
{
    TempProgramFolder dir;
    // The first text has a full-width comma, which separates nothing in a CSV. The second has an
    // ASCII comma, so it comes back as one field only if it was quoted.
    dir.writeDayFile("10-14-1999.sco",
                     DayRecords{record("1", "如何設定郵件，伺服器", 3.0), record("2", "密碼, 忘了", 0.0)});
    dir.writeDayFile("10-15-1999.sco",
                     DayRecords{record("1", "如何設定郵件，伺服器", 12.0), record("2", "密碼, 忘了", {})});
    // The third record lies beyond the two questions asked for below, so no row may show it. The
    // count 40000 is past the range of a signed 16-bit integer.
    dir.writeDayFile("01-02-2000.sco",
                     DayRecords{record("1", "如何設定郵件，伺服器", 40000.0), record("2", "密碼, 忘了", 7.0),
                                record("3", "不在清單裡", 1.0)});
    const fs::path csv = dir.root() / "Output" / "days.csv";
    const auto written = writeCountsCsv(dir.folder(), {"10-14-1999.sco", "10-15-1999.sco", "01-02-2000.sco"}, 2, csv);
    ASSERT_TRUE(written) << written.error().toStdString();
    EXPECT_EQ(written->days, 3);
    EXPECT_TRUE(written->problems.isEmpty());

    const QList<QStringList> rows = readWithPython(csv);
    // One heading row and two rows for each of three days make seven. The month-first date of a
    // file name becomes a year-first one, and the empty count of 10-15-1999 stays an empty field.
    const QList<QStringList> expected{
        {"日期", "題號", "問題形容", "次數"},   {"1999-10-14", "1", "如何設定郵件，伺服器", "3"},
        {"1999-10-14", "2", "密碼, 忘了", "0"}, {"1999-10-15", "1", "如何設定郵件，伺服器", "12"},
        {"1999-10-15", "2", "密碼, 忘了", ""},  {"2000-01-02", "1", "如何設定郵件，伺服器", "40000"},
        {"2000-01-02", "2", "密碼, 忘了", "7"},
    };
    EXPECT_EQ(rows, expected);

    const QByteArray bytes = readBytes(csv);
    // The byte order mark is looked for in the raw bytes because the rows read back above do not
    // show it: the first heading compares equal without it.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Each CR LF holds one LF, so seven of both means that no line feed stands without its
    // carriage return.
    EXPECT_EQ(bytes.count("\r\n"), 7);
    EXPECT_EQ(bytes.count('\n'), 7) << "every line ends in CR LF";
}

TEST(CountsCsv, CommasAndQuotesComeBackAndNoFieldStartsAFormula)
{
    const QString fffd = QString(QChar::ReplacementCharacter);
    const QStringList texts{
        "a,b", "他說\"好\"", "第一行\r\n第二行", "\"", ",", " 前後空白 ", "=1+1", "+1", "-1", "@A1", "\t1",
        "\r1", "中=1",       "a\x7f\u0085b"};
    // Each control character becomes one U+FFFD, so a CR LF inside a text gives two of them and
    // the row stays on one line. A text that starts with =, +, -, @, tab or CR gets an apostrophe
    // in front; "中=1" has its sign further in and stays as it is. The tab is kept behind its
    // apostrophe, while the CR is replaced as well.
    const QStringList readBack{"a,b",
                               "他說\"好\"",
                               "第一行" + fffd + fffd + "第二行",
                               "\"",
                               ",",
                               " 前後空白 ",
                               "'=1+1",
                               "'+1",
                               "'-1",
                               "'@A1",
                               "'\t1",
                               "'" + fffd + "1",
                               "中=1",
                               "a" + fffd + fffd + "b"};
    std::vector<CsvDay> days{{"1999-10-15", {}}};
    // The counts run from -1 upwards, so the first row has a negative count. It must come back as
    // "-1" without an apostrophe: the guard against formulas is for texts, not for counts.
    for (int i = 0; i < texts.size(); ++i)
        days[0].records.push_back(record("9", texts[i], double(i - 1)));
    TempProgramFolder dir;
    const fs::path csv = dir.root() / "Output" / "odd.csv";
    // The days are made up in memory and have no day files, so the bytes of countsCsv are written
    // here directly instead of through writeCountsCsv.
    dir.writeBytes("Output/odd.csv", countsCsv(days));

    const QList<QStringList> rows = readWithPython(csv);
    // The extra row is the heading, which is why text i is found in row i + 1 below. The size is
    // asserted first because the loop indexes by it.
    ASSERT_EQ(rows.size(), texts.size() + 1);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(rows[i + 1], (QStringList{"1999-10-15", "9", readBack[i], QString::number(i - 1)})) << i;
    EXPECT_EQ(csvField("plain"), "plain") << "a field is quoted only where it must be";
}

TEST(CountsCsv, UnreadableDaysAreNamedAndNothingIsWrittenWithoutADay)
{
    TempProgramFolder dir;
    dir.writeDayFile("10-14-1999.sco", std::vector<double>{1, 2});
    dir.writeDayFile("10-15-1999.sco", std::vector<double>{1}); // one record short
    const fs::path csv = dir.root() / "Output" / "x.csv";

    // Of the four names one can be read. The short file, the absent one and the name that leads
    // out of the folder each add a problem, in the order of the list.
    auto written
        = writeCountsCsv(dir.folder(), {"10-14-1999.sco", "10-15-1999.sco", "missing.sco", "../x.sco"}, 2, csv);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->days, 1);
    ASSERT_EQ(written->problems.size(), 3);
    EXPECT_TRUE(written->problems[0].contains("10-15-1999.sco")) << written->problems[0].toStdString();
    EXPECT_TRUE(written->problems[1].contains("missing.sco"));
    // The heading and the two records of 10-14-1999; the short day adds no row, not even for the
    // record it has.
    EXPECT_EQ(readWithPython(csv).size(), 3);

    // None readable: the file of before stays as it was.
    written = writeCountsCsv(dir.folder(), {"missing.sco"}, 2, csv);
    // A list without a readable day is still a success, with days at zero, so a caller must look
    // at days to learn whether anything was written.
    ASSERT_TRUE(written);
    EXPECT_EQ(written->days, 0);
    EXPECT_EQ(readWithPython(csv).size(), 3);

    // A folder that is not there: an error, and no file.
    const fs::path nowhere = dir.root() / "nowhere" / "x.csv";
    EXPECT_FALSE(writeCountsCsv(dir.folder(), {"10-14-1999.sco"}, 2, nowhere));
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST(CountsCsv, FileNameAndDatesFromTheListedNames)
{
    // The name runs from the first date to the last. In the year-first form it also sorts by date,
    // which the listed names do not: "01-02-2000" comes before "10-14-1999" as text.
    EXPECT_EQ(csvFileName({"10-14-1999.sco", "10-15-1999.sco", "01-02-2000.sco"}), "1999-10-14_2000-01-02.csv");
    EXPECT_EQ(csvFileName({"10-15-1999.sco"}), "1999-10-15_1999-10-15.csv");
    EXPECT_EQ(isoDayDate("02-30-1999.sco"), "02-30-1999") << "not a date: the name as listed";
    EXPECT_EQ(isoDayDate("舊資料.sco"), "舊資料");
}
