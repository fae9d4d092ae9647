// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_file.h"

#include "core/record_set_encoder.h"
#include "core/atomic_file.h"
#include "core/cp950_text.h"
#include "core/day_file_bytes.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace morrowby {

namespace {

QString lineError(const QString& file, int line, const QString& what)
{
    return QStringLiteral("檔案 %1 第 %2 行：%3").arg(file).arg(line).arg(what);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The quoted flag lets parseRecord keep whether the question number stood in quotes; for the text
// and the count it is not passed on.
struct Field {
    QString value;
    bool quoted = false;
};

// Reads one record's fields by the day file's rules: a field that begins
// (after blanks) with a double quote runs to the next double quote; any other
// field runs to the next comma, blanks around it dropped.
Result<std::vector<Field>> splitFields(QStringView line, const QString& file, int lineNo)
{
    std::vector<Field> fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Each pass reads one field and steps over its comma. A comma at the very end leads to one
    // more pass that adds an empty field, so the record 1,"abc", has three fields and an empty
    // count.
    while (true) {
        while (i < n && isBlank(line[i]))
            ++i;
        Field field;
        if (i < n && line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            if (close < 0)
                return Error{lineError(file, lineNo, QStringLiteral("引號沒有結束"))};
            // The text between the quotes is kept as it is, with its commas and blanks.
            field.value = line.sliced(i + 1, close - i - 1).toString();
            field.quoted = true;
            i = close + 1;
            while (i < n && isBlank(line[i]))
                ++i;
            // There is no escape for a quote inside a quoted field: in "a""b" the field closes
            // after a, and the next quote, standing where a comma must be, makes the record an
            // error.
            if (i < n && line[i] != u',')
                return Error{lineError(file, lineNo, QStringLiteral("文字中含有雙引號，或引號後面缺少逗號"))};
        } else {
            qsizetype end = line.indexOf(u',', i);
            if (end < 0)
                end = n;
            field.value = line.sliced(i, end - i).trimmed().toString();
            if (field.value.contains(u'"'))
                return Error{lineError(file, lineNo, QStringLiteral("欄位中含有雙引號"))};
            i = end;
        }
        fields.push_back(std::move(field));
        if (i >= n)
            break;
        ++i; // the comma
    }
    return fields;
}

// Turns one decoded line into a record of exactly three fields: number, text, count. The number is
// taken as text here; parseDayFile compares it with the line's place.
Result<DayRecord> parseRecord(QStringView line, const QString& file, int lineNo)
{
    // Tested first because splitFields would make one empty field of a blank line, and the message
    // would then speak of missing fields.
    if (line.trimmed().isEmpty())
        return Error{lineError(file, lineNo, QStringLiteral("是空白行"))};
    auto fields = splitFields(line, file, lineNo);
    if (!fields)
        return Error{fields.error()};
    if (fields->size() < 3)
        return Error{lineError(file, lineNo, QStringLiteral("欄位不足三個（題號、問題、次數）"))};
    if (fields->size() > 3)
        return Error{lineError(file, lineNo, QStringLiteral("欄位多於三個（問題文字中可能含有雙引號）"))};
    const Field& num = (*fields)[0];
    const Field& text = (*fields)[1];
    const Field& cnt = (*fields)[2];
    const auto count = parseCountField(cnt.value);
    if (!count)
        return Error{lineError(file, lineNo, QStringLiteral("次數「%1」不是數字").arg(cnt.value))};
    // parseCountField has already accepted the field, so the first star is safe to take; the inner
    // test lets an empty count through without a range check.
    if (*count && !withinCountLimit(**count))
        return Error{
            lineError(file, lineNo, QStringLiteral("次數「%1」超出範圍（最多 ±999999999999）").arg(cnt.value))};
    return DayRecord{num.value, num.quoted, text.value, *count};
}

} // namespace

// A negative count reads the whole file and demands numbers in sequence; otherwise the first
// `count` lines are read and any later ones ignored. On a bad line the records before it stay in
// the content beside the problem, so a caller can use them.
DayFileContent parseDayFile(QByteArrayView bytes, const QString& fileName, int count)
{
    DayFileContent content;
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    Cp950LineDecoder decoder(utf8);
    if (!decoder.isValid()) {
        content.problem = Error{QStringLiteral("系統不支援 Big5（code page 950）編碼，無法讀取檔案 %1").arg(fileName)};
        return content;
    }
    // Pass 1 (whole-file reads): the number of lines is the number of
    // records. Only the lines read are decoded.
    const auto lines = splitByteLines(utf8 ? bytes.sliced(3) : bytes, count < 0 ? TableCapacity + 1 : count);
    if (count < 0 && int(lines.size()) > TableCapacity) {
        content.problem
            = Error{QStringLiteral("檔案 %1 的資料超過 %2 筆，不符合問題表的大小").arg(fileName).arg(TableCapacity)};
        return content;
    }
    content.records.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        // The decoder keeps its error state after a failure, so the loop has to end at the first
        // line that does not decode.
        const auto line = decoder.decode(lines[i]);
        if (!line) {
            content.problem
                = Error{lineError(fileName, lineNo, QStringLiteral("含有無法辨識的字元（不是 Big5 或 UTF-8 編碼）"))};
            return content;
        }
        auto record = parseRecord(*line, fileName, lineNo);
        if (record && count < 0 && record->number != QString::number(lineNo)) {
            // The tally window finds a question's position from its number:
            // a number out of line would count onto another question.
            record = Error{lineError(fileName, lineNo,
                                     QStringLiteral("題號是「%1」，應該是 %2（題號要從 1 起依序編號，不能重複或跳號）")
                                         .arg(record->number)
                                         .arg(lineNo))};
        }
        if (!record) {
            content.problem = Error{record.error()};
            return content;
        }
        content.records.push_back(std::move(*record));
    }
    // With a count of 10 and a file of 7 good lines, the 7 records are returned together with the
    // problem.
    if (count >= 0 && int(content.records.size()) < count)
        content.problem = Error{QStringLiteral("檔案 %1 只有 %2 筆資料，少於問題數 %3")
                                    .arg(fileName)
                                    .arg(content.records.size())
                                    .arg(count)};
    return content;
}

// A file that cannot be read gives no records and the read error as its problem. Messages about
// the content name the file without its folder.
DayFileContent readDayRecords(const fs::path& path, int count)
{
    auto bytes = readDayFileBytes(path);
    if (!bytes)
        return DayFileContent{{}, Error{bytes.error()}};
    return parseDayFile(*bytes, toQString(path.filename()), count);
}

// Whole or nothing: the records that parseDayFile keeps before a bad line are dropped here and the
// problem is returned instead.
Result<DayRecords> readDayFile(const fs::path& path)
{
    auto content = readDayRecords(path, -1); // the whole file, its lines counted first
    if (content.problem)
        return *content.problem;
    return std::move(content.records);
}

// Refuses text that would not come back the same from a day file: splitFields ends a field at the
// next double quote, and the file is split at CR and LF before quotes are looked at.
Failure checkQuestionText(const QString& text)
{
    if (text.contains(u'"'))
        return Error{QStringLiteral("問題「%1」含有雙引號（\"），檔案格式無法保存。").arg(text)};
    if (text.contains(u'\r') || text.contains(u'\n'))
        return Error{QStringLiteral("問題「%1」含有換行，檔案格式無法保存。").arg(text)};
    QStringEncoder cp950(Cp950Codec, QStringConverter::Flag::Stateless);
    // The QByteArray type makes the encoding happen here, before hasError() is asked.
    const QByteArray bytes = cp950.encode(text);
    QStringDecoder back(Cp950Codec, QStringConverter::Flag::Stateless);
    // Decoding the bytes again and comparing also catches a character that was replaced by a
    // similar one without an error being reported.
    if (cp950.hasError() || QString(back.decode(bytes)) != text)
        return Error{QStringLiteral("問題「%1」含有 Big5 無法表示的字元，請改用其他字。").arg(text)};
    return std::nullopt;
}

Result<QByteArray> encodeDayFile(const DayRecords& records)
{
    RecordSetEncoder encoder;
    return encoder.encode(records);
}

Failure writeDayFile(const fs::path& path, const DayRecords& records)
{
    // The whole file is encoded in memory before anything is written, so records that cannot be
    // encoded leave the file at `path` as it was.
    auto bytes = encodeDayFile(records);
    if (!bytes)
        return Error{bytes.error()};
    return writeFileAtomically(path, *bytes);
}

DayRecords tableRecords(const QuestionTable& table)
{
    DayRecords records;
    records.reserve(table.QuesCount);
    // Records follow the table positions, but their numbers are taken from QuesNum. Position 0
    // must hold "1", position 1 "2" and so on, or a whole-file read will refuse the result.
    // Numbers are marked as quoted whatever form they were read in.
    for (int p = 0; p < table.QuesCount; ++p)
        records.push_back({table.QuesNum[p], true, table.QuesText[p], table.QuesCnt[p]});
    return records;
}

} // namespace morrowby
