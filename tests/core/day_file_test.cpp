// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/temp_program_folder.h"
#include "support/test_data.h"
#include "core/date_text.h"
#include "core/day_file.h"
#include "core/day_file_bytes.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(DayFile, ThreeQuestionsRoundTripByteForByte)
{
    TempProgramFolder dir;
    const DayRecords records{{"1", true, "First", 0.0}, {"2", true, "Second", 4.0}, {"3", true, "Third", 1.0}};
    // The writer returns a problem when it fails and nothing when it succeeds, so false is the
    // good result here and in the tests below.
    ASSERT_FALSE(writeDayFile(dir.report("a.sco"), records));
    // Each record ends in CR LF, the last one too, and a whole count is written without a decimal
    // point: 4.0 becomes 4.
    EXPECT_EQ(readBytes(dir.report("a.sco")),
              QByteArray("\"1\",\"First\",0\r\n\"2\",\"Second\",4\r\n\"3\",\"Third\",1\r\n"));
    auto back = readDayFile(dir.report("a.sco"));
    ASSERT_TRUE(back) << back.error().toStdString();
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[1].number, "2");
    EXPECT_EQ((*back)[1].text, "Second");
    EXPECT_EQ((*back)[1].count, CountValue{4.0});
}

TEST(DayFile, ChineseTextsAreWrittenInBig5AndReadBack)
{
    TempProgramFolder dir;
    // The first text holds a comma, which must not split the field. The second record has no
    // count, which is not the same as a count of 0.
    const DayRecords records{{"1", true, "如何列印帳單, 收據?", 12.0}, {"2", true, "忘記密碼", CountValue{}}};
    ASSERT_FALSE(writeDayFile(dir.report("b.sco"), records));
    // The missing count leaves nothing after the last comma, and that is how the reader tells it
    // from 0.
    EXPECT_EQ(readBytes(dir.report("b.sco")), big5("\"1\",\"如何列印帳單, 收據?\",12\r\n\"2\",\"忘記密碼\",\r\n"));
    auto back = readDayFile(dir.report("b.sco"));
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0].text, "如何列印帳單, 收據?");
    EXPECT_FALSE((*back)[1].count.has_value()) << "an empty count stays empty";
}

TEST(DayFile, FieldForms)
{
    // Blanks around a field are dropped while a comma inside quotes belongs to the text, so the
    // third line gives 7, "A, B" and 4.5. Whether the number was quoted is kept, as the writer
    // needs it to put the number back in the same form.
    struct Case {
        const char* line;
        QString number;
        bool quoted;
        QString text;
        CountValue count;
    } cases[] = {
        {"12,\"Text\",3", "12", false, "Text", 3.0},
        {"\"12\",\"Text\",3", "12", true, "Text", 3.0},
        {"  \"7\" , \"A, B\" , 4.5  ", "7", true, "A, B", 4.5},
        {"\"1\",\"x\",-2", "1", true, "x", -2.0},
        {"\"1\",\"x\",", "1", true, "x", CountValue{}},
        {"\"1\",plain text,0", "1", true, "plain text", 0.0},
    };
    // Read as the ranking reads (a known count): the field rules alone. A
    // load also checks the numbers (below).
    for (const auto& c : cases) {
        // With a known count of 1 the number 12 passes; a load would expect the first record to be
        // numbered 1.
        auto content = parseDayFile(QByteArray(c.line), "t.sco", 1);
        ASSERT_FALSE(content.problem) << c.line << ": " << content.problem->message.toStdString();
        ASSERT_EQ(content.records.size(), 1u) << c.line;
        const auto& r = content.records[0];
        EXPECT_EQ(r.number, c.number) << c.line;
        EXPECT_EQ(r.numberQuoted, c.quoted) << c.line;
        EXPECT_EQ(r.text, c.text) << c.line;
        EXPECT_EQ(r.count, c.count) << c.line;
    }
}

TEST(DayFile, FractionalCountUsesPointWhateverTheLocale)
{
    // German writes 4,5, and that comma would split the count into two fields. The default locale
    // belongs to the whole process, so it is set back before an assertion can leave the test.
    QLocale::setDefault(QLocale(QLocale::German));
    auto bytes = encodeDayFile({{"1", true, "x", 4.5}});
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, QByteArray("\"1\",\"x\",4.5\r\n"));
}

TEST(DayFile, EmptyFileAndFullTable)
{
    EXPECT_TRUE(parseDayFile(QByteArray(), "e.sco").records.empty());
    EXPECT_FALSE(parseDayFile(QByteArray(), "e.sco").problem);
    // The table holds at most 51 questions. Numbers run from 1 so that only the 52nd record,
    // itself numbered correctly, can cause the refusal below.
    QByteArray full;
    for (int i = 1; i <= 51; ++i)
        full += "\"" + QByteArray::number(i) + "\",\"q\"," + QByteArray::number(i) + "\r\n";
    auto content = parseDayFile(full, "f.sco");
    ASSERT_FALSE(content.problem);
    EXPECT_EQ(content.records.size(), 51u);
    EXPECT_TRUE(parseDayFile(full + "\"52\",\"q\",1\r\n", "f.sco").problem) << "52 records do not fit";
}

TEST(DayFile, FaultsNameTheFileAndLine)
{
    struct Case {
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"\"1\",\"a\",1\r\n\r\n\"2\",\"b\",2\r\n", "第 2 行"},
        {"\"1\",\"a\"\r\n", "第 1 行"},
        {"\"1\",\"a\",x\r\n", "第 1 行"},
        {"\"1\",\"a\",1\r\n\"2\",\"say \"hi\"\",2\r\n", "第 2 行"},
        {"\"1\",\"a\",1,2\r\n", "第 1 行"},
        {"\"1\",\"open,1\r\n", "第 1 行"},
        {"\"1\",\"\xa1\x20\",1\r\n", "t.sco"},
    };
    for (const auto& c : cases) {
        auto content = parseDayFile(c.bytes, "t.sco");
        ASSERT_TRUE(content.problem) << c.bytes.toHex().toStdString() << " read as "
                                     << (content.records.empty()
                                             ? std::string()
                                             : content.records[0].text.toUtf8().toHex().toStdString());
        EXPECT_TRUE(content.problem->message.contains("t.sco")) << content.problem->message.toStdString();
        EXPECT_TRUE(content.problem->message.contains(QString::fromUtf8(c.says)))
            << content.problem->message.toStdString();
    }
}

TEST(DayFile, Utf8WithByteOrderMarkIsRead)
{
    // Without the mark these UTF-8 bytes would be taken as Big5.
    auto content = parseDayFile(QByteArray("\xEF\xBB\xBF") + QString("\"1\",\"忘記密碼\",3\r\n").toUtf8(), "u.sco");
    ASSERT_FALSE(content.problem);
    EXPECT_EQ(content.records[0].text, "忘記密碼");
}

TEST(DayFile, TextsThatTheFormatCannotHoldAreRefused)
{
    // A quote would end its field early, a line break would end the record, and the emoji has no
    // code in Big5. Such a text is refused instead of being changed to fit.
    for (const QString& text : {QString("say \"hi\""), QString("two\r\nlines"), QString("emoji 😀")}) {
        auto bytes = encodeDayFile({{"1", true, text, 1.0}});
        EXPECT_FALSE(bytes) << text.toStdString();
    }
}

TEST(DayFile, KnownCountReadsOnlyThatManyRecords)
{
    const QByteArray bytes = "\"1\",\"a\",1\r\n\"2\",\"b\",2\r\n\"3\",\"c\",3\r\n";
    // Reading stops after the second record, and the third one standing there is no fault.
    auto two = parseDayFile(bytes, "k.sco", 2);
    EXPECT_FALSE(two.problem);
    EXPECT_EQ(two.records.size(), 2u);
    // Asking for more records than the file has is a problem, yet the three that were read are
    // still handed back with it.
    auto five = parseDayFile(bytes, "k.sco", 5);
    ASSERT_TRUE(five.problem);
    EXPECT_EQ(five.records.size(), 3u) << "the records that are there";
}

TEST(DayFile, WriteFailureLeavesTheOldFile)
{
    TempProgramFolder dir;
    dir.writeDayFile("old.sco", {1, 2, 3});
    const QByteArray before = readBytes(dir.report("old.sco"));
    // This write fails over its text and the next over its missing folder. The old file must keep
    // its bytes through both.
    EXPECT_TRUE(writeDayFile(dir.report("old.sco"), {{"1", true, "bad \"quote\"", 1.0}}));
    EXPECT_TRUE(writeDayFile(dir.root() / "Missing" / "x.sco", numberedRecords(2)));
    EXPECT_EQ(readBytes(dir.report("old.sco")), before);
}

TEST(DateText, MonthDayYearWithLeadingZeros)
{
    EXPECT_EQ(dateText(QDate(2000, 3, 10)), "03-10-2000");
    EXPECT_EQ(dateText(QDate(1999, 10, 15)), "10-15-1999");
}

TEST(DayFile, SuppliedTemplateReadsAsThirtyFiveQuestions)
{
    auto records = readDayFile(installationReport() / "sample.tx_");
    ASSERT_TRUE(records) << records.error().toStdString();
    ASSERT_EQ(records->size(), 35u);
    for (size_t i = 0; i < records->size(); ++i) {
        // The index starts at 0 and question numbers at 1, so the last of the 35 records must be
        // numbered 35.
        EXPECT_EQ((*records)[i].number, QString::number(i + 1));
        EXPECT_FALSE(checkQuestionText((*records)[i].text));
    }
    // Written back it gives the same bytes: the template is in the day file format.
    auto bytes = encodeDayFile(*records);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, readBytes(installationReport() / "sample.tx_"));
}

TEST(DayFile, LoadsTakeOnlyNumbersOneToNInOrder)
{
    // The tally window finds a question's position from its number: a number
    // out of line would count onto another question, and a number the save
    // cannot write would make every save fail.
    QByteArray utf8Number = QByteArray("\xEF\xBB\xBF") + QString("\"1😀\",\"x\",1\r\n").toUtf8();
    struct Case {
        QByteArray bytes;
        const char* line;
    } refused[] = {
        {"\"1\",\"Printer\",10\r\n\"1\",\"Mail\",0\r\n", "第 2 行"},
        {"\"1\",\"a\",1\r\n\"3\",\"b\",2\r\n", "第 2 行"},
        {"\"2\",\"a\",1\r\n\"1\",\"b\",2\r\n", "第 1 行"},
        {"\"1,5\",\"a\",1\r\n", "第 1 行"},
        {"\" 1\",\"a\",1\r\n", "第 1 行"},
        {"01,\"a\",1\r\n", "第 1 行"},
        {"\"\",\"a\",1\r\n", "第 1 行"},
        {utf8Number, "第 1 行"},
        // A fuzz finding: a bare number whose bytes a save would write as a
        // UTF-8 byte-order mark at the start of the file.
        {QByteArray::fromBase64("Ce+7v78JABAAACwJLAkg"), "第 1 行"},
    };
    for (const auto& c : refused) {
        auto content = parseDayFile(c.bytes, "t.sco");
        ASSERT_TRUE(content.problem) << c.bytes.toHex().toStdString();
        EXPECT_TRUE(content.problem->message.contains("t.sco")) << content.problem->message.toStdString();
        EXPECT_TRUE(content.problem->message.contains(QString::fromUtf8(c.line)))
            << content.problem->message.toStdString();
    }
    // Quoted and bare numbers may be mixed. The blanks around the bare 3 lie outside any quotes
    // and are dropped, unlike the blank inside the quoted " 1" above.
    auto fine = parseDayFile(QByteArray("1,\"a\",1\r\n\"2\",\"b\",2\r\n 3 ,\"c\",3\r\n"), "t.sco");
    // The message is streamed only when the check fails, so the empty problem is not dereferenced
    // when all is well.
    EXPECT_FALSE(fine.problem) << fine.problem->message.toStdString();
    // The ranking matches records by position and reads any number.
    EXPECT_FALSE(parseDayFile(refused[0].bytes, "t.sco", 2).problem);
}

TEST(DayFile, CountsBeyondTheLimitAreRefusedNamingTheLine)
{
    // The largest magnitude allowed is 999999999999. The last case lies only half above it, so a
    // check that first cut off the fraction would let it through.
    for (const char* count : {"1000000000000", "-1000000000000", "9000000000000000000", "999999999999.5"}) {
        const QByteArray bytes = "\"1\",\"a\",1\r\n\"2\",\"b\"," + QByteArray(count) + "\r\n";
        // The limit holds for a whole load (-1) and for a read of a known number of records alike.
        for (int known : {-1, 2}) {
            auto content = parseDayFile(bytes, "t.sco", known);
            ASSERT_TRUE(content.problem) << count;
            EXPECT_TRUE(content.problem->message.contains("t.sco 第 2 行")) << content.problem->message.toStdString();
            // The message repeats the count as it stands in the file, so that the user can find it
            // there.
            EXPECT_TRUE(content.problem->message.contains(count)) << content.problem->message.toStdString();
        }
    }
    // Both ends of the range are still allowed.
    auto edge = parseDayFile(QByteArray("\"1\",\"a\",999999999999\r\n\"2\",\"b\",-999999999999\r\n"), "t.sco");
    ASSERT_FALSE(edge.problem);
    EXPECT_EQ(edge.records[1].count, CountValue{-999999999999.0});
}

TEST(DayFile, OnlyTheRecordsReadAreDecoded)
{
    // Record 4 holds a Big5 lead byte without its trail byte.
    const QByteArray bytes = big5("\"1\",\"甲\",1\r\n\"2\",\"乙\",2\r\n\"3\",\"丙\",3\r\n") + "\"4\",\"x\xA4\",4\r\n";
    auto three = parseDayFile(bytes, "d.sco", 3);
    EXPECT_FALSE(three.problem) << three.problem->message.toStdString();
    ASSERT_EQ(three.records.size(), 3u);
    EXPECT_EQ(three.records[2].text, "丙");
    auto whole = parseDayFile(bytes, "d.sco");
    ASSERT_TRUE(whole.problem);
    EXPECT_TRUE(whole.problem->message.contains("d.sco 第 4 行")) << whole.problem->message.toStdString();
}

TEST(DayFile, WriterNeverStartsAFileWithAByteOrderMark)
{
    // Code page 950 reads EF BB BF BF as two characters; written bare at the
    // start of the file they would make the next load read it as UTF-8.
    QStringDecoder d("windows-950");
    // The pairs are EF BB and BF BF, so the first three bytes of this number equal a UTF-8
    // byte-order mark.
    const QString number = d.decode(QByteArray("\xEF\xBB\xBF\xBF"));
    ASSERT_EQ(number.size(), 2);
    // The number is marked as not quoted, so its bytes would be the first in the file.
    auto bytes = encodeDayFile({{number, false, "x", 1.0}});
    EXPECT_FALSE(bytes) << QByteArray(*bytes).toHex().toStdString();
    EXPECT_TRUE(encodeDayFile({{number, true, "x", 1.0}})) << "quoted, it starts with a quote";
}

TEST(DayFile, WriterWritesNothingAReadWouldRefuseAsTooLarge)
{
    DayRecords records = numberedRecords(51);
    // The division rounds down, so one is added to pass the limit with the texts alone. With a
    // limit of 100, each text would have 100 / 51 + 1 = 2 letters, and 51 of them make 102 bytes.
    for (DayRecord& r : records)
        r.text = QString(DayFileByteLimit / 51 + 1, u'a');
    auto bytes = encodeDayFile(records);
    ASSERT_FALSE(bytes);
    EXPECT_TRUE(bytes.error().contains(QString::number(DayFileByteLimit))) << bytes.error().toStdString();
}
