// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/press_journal.h"

#include "core/free_path.h"
#include "core/native_file.h"
#include "core/text_fields.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace morrowby {

namespace {

// Turns journal entries into checksummed text lines and back, appends them to the journal file,
// and works out from what is read which counts no save has settled. On the writing side
// PressJournal stamps an entry, journalLine encodes it and append writes and flushes the group,
// putting any unwritten session start in front. On the reading side readJournal cuts the file into
// lines, parseJournalLine checks each one, unsavedChanges folds the entries into whole steps, and
// compareQuestionList tells whether the recorded question list still matches. beginDay has to come
// before record for a day, because change lines with no load before them are counted as foreign.
// The table below holds the word for each kind and serves both directions, so changing a word
// makes existing lines unreadable.
constexpr auto Kinds = std::to_array<std::pair<JournalKind, const char*>>({
    {JournalKind::Load, "load"},
    {JournalKind::Question, "question"},
    {JournalKind::Plus, "plus"},
    {JournalKind::Minus, "minus"},
    {JournalKind::Reset, "reset"},
    {JournalKind::Undo, "undo"},
    {JournalKind::Redo, "redo"},
    {JournalKind::Saved, "saved"},
    {JournalKind::Recovered, "recovered"},
    {JournalKind::Checkpoint, "checkpoint"},
});

// The "?" for a kind missing from the table is a word kindOf does not know, so a line carrying it
// would be read back as damaged.
const char* kindWord(JournalKind kind)
{
    for (const auto& [k, word] : Kinds)
        if (k == kind)
            return word;
    return "?";
}

std::optional<JournalKind> kindOf(QByteArrayView word)
{
    for (const auto& [k, w] : Kinds)
        if (word == QByteArrayView(w))
            return k;
    return std::nullopt;
}

// Built once, at the first call, and shared after that. Each entry is its index shifted right
// eight times, with the polynomial mixed in whenever a 1 bit falls out: index 128 reaches 1 after
// seven shifts, and the eighth gives 0xEDB88320.
const std::array<quint32, 256>& crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// The cast to quint8 matters: where char is signed, a UTF-8 byte above 127 would otherwise be
// sign-extended before the exclusive or. Empty input gives 0.
quint32 crc32(QByteArrayView bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : bytes)
        c = crcTable()[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Shortest text that reads back as the same double.
QByteArray countField(const CountValue& count)
{
    if (!count)
        return {};
    // to_chars writes no terminating zero, so the length comes from the pointer it returns. It
    // also ignores the locale, so 2.5 is "2.5" everywhere.
    char digits[64];
    const auto done = std::to_chars(digits, digits + sizeof digits, *count);
    return QByteArray(digits, done.ptr - digits);
}

// Two levels of "nothing": the outer optional is empty for a damaged field, the inner one for a
// count that is itself empty. A caller has to test the outer one before using the value.
std::optional<CountValue> parseCount(QByteArrayView field)
{
    if (field.isEmpty())
        return CountValue{};
    double v = 0;
    const auto done = std::from_chars(field.data(), field.data() + field.size(), v);
    // The whole field must be consumed, so "3x" is refused rather than read as 3.
    if (done.ec != std::errc() || done.ptr != field.data() + field.size())
        return std::nullopt;
    return CountValue{v};
}

// Takes a whole field of digits as a number from 0 up. "12a" fails because characters are left
// over, "-1" because it is negative, and a number too large for int because from_chars reports an
// error.
std::optional<int> parseInt(QByteArrayView field)
{
    int v = 0;
    const auto done = std::from_chars(field.data(), field.data() + field.size(), v);
    if (field.isEmpty() || done.ec != std::errc() || done.ptr != field.data() + field.size() || v < 0)
        return std::nullopt;
    return v;
}

// Reads "i/n" with 1 <= i <= n: "2/5" gives 2 and 5, while "0/5" and "6/5" are refused. The
// outputs are set only when the whole field is good.
bool parseIndex(QByteArrayView field, int& index, int& of)
{
    const qsizetype slash = field.indexOf('/');
    if (slash < 0)
        return false;
    const auto i = parseInt(field.first(slash));
    const auto n = parseInt(field.sliced(slash + 1));
    if (!i || !n || *i < 1 || *i > *n)
        return false;
    index = *i;
    of = *n;
    return true;
}

QString ioError(const fs::path& path, int error)
{
    return QStringLiteral("無法寫入計數日誌 %1：%2").arg(toQString(path), NativeError{error}.text());
}

QString readError(const fs::path& path, int error)
{
    return QStringLiteral("無法讀取計數日誌 %1：%2").arg(toQString(path), NativeError{error}.text());
}

} // namespace

fs::path journalPath(const ProgramFolder& folder)
{
    return folder.root / toPath(JournalFileName);
}

// True for the kinds whose lines carry a step with counts before and after. unsavedChanges uses it
// to drop a half-collected step as soon as a line of another kind follows.
bool changesCounts(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Plus:
    case JournalKind::Minus:
    case JournalKind::Reset:
    case JournalKind::Undo:
    case JournalKind::Redo:
    case JournalKind::Checkpoint:
        return true;
    default:
        return false;
    }
}

// Time, kind and day come first for every kind, the rest depends on the kind, and the checksum is
// added last. The number and order of fields here must agree with parseJournalLine, which refuses
// a line with any other field count.
QByteArray journalLine(const JournalEntry& e)
{
    QList<QByteArray> f;
    // Qt leaves the UTC offset out of the ISO text of a plain local time. Converting to a fixed
    // offset of the same size keeps the clock reading and makes the offset appear in the text.
    f << e.time.toOffsetFromUtc(e.time.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1() << kindWord(e.kind)
      << escapedField(e.day);
    const QByteArray index = QByteArray::number(e.index) + '/' + QByteArray::number(e.of);
    switch (e.kind) {
    case JournalKind::Load:
        f << QByteArray::number(e.of);
        // Without a folder identity the line has four fields instead of five, the same shape as in
        // older journals, and the parser takes both.
        if (!e.folder.isEmpty())
            f << escapedField(e.folder);
        break;
    case JournalKind::Recovered:
        f << QByteArray::number(e.of);
        break;
    case JournalKind::Question:
        f << index << escapedField(e.number) << escapedField(e.text);
        break;
    case JournalKind::Saved:
        f << escapedField(e.written);
        break;
    default:
        f << QByteArray::number(e.step) << index << escapedField(e.number) << escapedField(e.text)
          << countField(e.before) << countField(e.after);
    }
    QByteArray line = f.join('\t');
    // The sum covers everything before the last tab, without that tab. It is padded to eight
    // digits, so 0x12abcd is written "0012abcd"; the parser insists on that length.
    line += '\t' + QByteArray::number(crc32(line), 16).rightJustified(8, '0') + '\n';
    return line;
}

// The checksum is tested before any field is looked at, so a line cut in the middle is turned away
// as a whole. After that each kind still checks its own field count and values, and one bad field
// rejects the entire line.
std::optional<JournalEntry> parseJournalLine(QByteArrayView line)
{
    // Tolerates CRLF line ends. A CR that belongs to a field is written escaped, so a bare one at
    // the end is not part of the entry and would only spoil the checksum length.
    if (line.endsWith('\r'))
        line.chop(1);
    const qsizetype last = line.lastIndexOf('\t');
    if (last < 0 || line.size() - last - 1 != 8)
        return std::nullopt;
    // Eight hex digits exactly: toUInt alone would also take "0x", so a
    // damaged sum "0x12abcd" would pass for "0012abcd".
    const QByteArrayView digits = line.sliced(last + 1);
    const bool hex = std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    bool ok = false;
    const quint32 sum = digits.toByteArray().toUInt(&ok, 16);
    const QByteArrayView body = line.first(last);
    if (!hex || !ok || sum != crc32(body))
        return std::nullopt;

    // Splitting at each tab is sound because tabs inside fields are written escaped. Every kind
    // has at least four fields, so f[0] to f[3] may be used from here on.
    const QList<QByteArray> f = body.toByteArray().split('\t');
    if (f.size() < 4)
        return std::nullopt;
    JournalEntry e;
    e.time = QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODateWithMs);
    const auto kind = kindOf(f[1]);
    const auto day = unescapedField(f[2]);
    if (!e.time.isValid() || !kind || !day)
        return std::nullopt;
    e.kind = *kind;
    e.day = *day;
    switch (e.kind) {
    case JournalKind::Load: {
        const auto n = parseInt(f[3]);
        // A four-field load line comes from a journal without a folder identity and gives an empty
        // folder. With five fields, a bad escape in the last one rejects the line.
        const auto folder = f.size() == 5 ? unescapedField(f[4]) : std::optional<QString>(QString());
        if (f.size() > 5 || !n || !folder)
            return std::nullopt;
        e.of = *n;
        e.folder = *folder;
        return e;
    }
    case JournalKind::Recovered: {
        const auto n = parseInt(f[3]);
        if (f.size() != 4 || !n)
            return std::nullopt;
        e.of = *n;
        return e;
    }
    case JournalKind::Saved: {
        const auto written = unescapedField(f[3]);
        if (f.size() != 4 || !written)
            return std::nullopt;
        e.written = *written;
        return e;
    }
    case JournalKind::Question: {
        if (f.size() != 6 || !parseIndex(f[3], e.index, e.of))
            return std::nullopt;
        const auto number = unescapedField(f[4]);
        const auto text = unescapedField(f[5]);
        if (!number || !text)
            return std::nullopt;
        e.number = *number;
        e.text = *text;
        return e;
    }
    // The kinds that change counts share one layout of nine fields: time, kind, day, step, i/n,
    // number, text, before, after.
    default: {
        if (f.size() != 9)
            return std::nullopt;
        const auto step = parseInt(f[3]);
        const auto number = unescapedField(f[5]);
        const auto text = unescapedField(f[6]);
        const auto before = parseCount(f[7]);
        const auto after = parseCount(f[8]);
        // parseIndex writes straight into the entry. That does no harm on failure, since the
        // half-filled entry is then dropped.
        if (!step || !parseIndex(f[4], e.index, e.of) || !number || !text || !before || !after)
            return std::nullopt;
        e.step = *step;
        e.number = *number;
        e.text = *text;
        e.before = *before;
        e.after = *after;
        return e;
    }
    }
}

namespace {

// One line of a journal read in a stream: an empty one is nothing, and a
// line too long for any entry is damaged without being kept.
void takeLine(JournalContent& content, QByteArrayView line)
{
    if (line.isEmpty())
        return;
    if (auto e = parseJournalLine(line))
        content.entries.push_back(std::move(*e));
    else
        ++content.damagedLines;
}

QString tooLargeText(const fs::path& path, qint64 size)
{
    // The shift turns bytes into whole megabytes, rounded down: 73400320 bytes are shown as 70.
    return QStringLiteral("計數日誌 %1 有 %2 MB，遠超過任何一天可能的計數，沒有讀取。")
        .arg(toQString(path))
        .arg(size >> 20);
}

} // namespace

// Does for bytes in memory what readJournal does for a file, but without its limits on line and
// file size. After "a\nb\n" the start equals the size and the loop ends, so a final line end adds
// no empty line.
JournalContent parseJournal(QByteArrayView bytes)
{
    JournalContent content;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size(); // a last line without its line end may still be whole
        takeLine(content, bytes.sliced(start, end - start));
        start = end + 1;
    }
    return content;
}

JournalFileCheck checkJournalFile(const fs::path& path)
{
    NativeStatus st;
    // When the status cannot be had for a reason other than a missing file, the journal still
    // counts as usable and no message is given here. readJournal reports a failure to open in its
    // own words.
    if (nativeStatus(path, st))
        return {st.kind == FileKind::Missing ? JournalFileState::Missing : JournalFileState::Usable, {}};
    const QString off = QStringLiteral("\n\n這次執行不寫計數日誌：尚未儲存的次數沒有受到保護，程式若意外結束會遺失，"
                                       "請常按「儲存」。請把它移走或刪除，下次啟動時會建立新的計數日誌。");
    switch (st.kind) {
    case FileKind::Regular:
        // A file of exactly the limit is still usable; readJournal draws the line at the same
        // place.
        if (st.size > JournalSizeLimit)
            return {JournalFileState::TooLarge, tooLargeText(path, st.size)};
        return {JournalFileState::Usable, {}};
    case FileKind::Link: {
        std::error_code ec;
        // The target is read only to name it in the message. If that fails, the message simply
        // leaves it out.
        const fs::path to = fs::read_symlink(path, ec);
        return {JournalFileState::Refused,
                QStringLiteral(
                    "計數日誌 %1 是一個連結（捷徑%2），Morrowby 不透過連結讀寫計數日誌，連結和它指向的檔案都沒有動。")
                        .arg(toQString(path), ec ? QString() : QStringLiteral("，指向 %1").arg(toQString(to)))
                    + off};
    }
    case FileKind::Folder:
        return {JournalFileState::Refused,
                QStringLiteral("計數日誌的位置 %1 是一個資料夾，不是檔案。").arg(toQString(path)) + off};
    default:
        return {JournalFileState::Refused,
                QStringLiteral("計數日誌的位置 %1 不是一般的檔案（是裝置或管道），Morrowby 不讀也不寫它。")
                        .arg(toQString(path))
                    + off};
    }
}

Result<JournalContent> readJournal(const fs::path& path)
{
    NativeFile file;
    if (const NativeError e = file.openForReading(path, Links::Refuse)) {
        // Not there yet is a normal state, for instance right after a journal was set aside, so it
        // gives empty content and not an error.
        if (e.code == ENOENT)
            return JournalContent{};
        return Error{readError(path, e.code)};
    }
    if (file.size() > JournalSizeLimit)
        return Error{tooLargeText(path, file.size())};
    // Read in pieces, line by line: the memory is the entries' and one line's.
    JournalContent content;
    std::vector<char> buffer(1 << 16);
    QByteArray partial;
    // Set while the rest of a line past JournalLineLimit is being skipped. It outlives a single
    // chunk, because such a line may run across several reads.
    bool overlong = false;
    qint64 total = 0;
    for (;;) {
        qint64 n = 0;
        if (const NativeError e = file.read(buffer.data(), qint64(buffer.size()), n))
            return Error{readError(path, e.code)};
        if (n == 0)
            break;
        total += n;
        if (total > JournalSizeLimit)
            return Error{tooLargeText(path, total)}; // it grew while read
        QByteArrayView chunk(buffer.data(), qsizetype(n));
        while (!chunk.isEmpty()) {
            const qsizetype end = chunk.indexOf('\n');
            const QByteArrayView piece = end < 0 ? chunk : chunk.first(end);
            if (!overlong) {
                // A line may begin in one chunk and end in a later one, so its pieces are gathered
                // until the line end comes. Past the limit they are thrown away at once: a line of
                // 20000 bytes is not kept and counts as one damaged line.
                partial += piece;
                if (partial.size() > JournalLineLimit) {
                    overlong = true;
                    partial.clear();
                }
            }
            // No line end in the rest of this chunk: what was gathered waits for the next read.
            if (end < 0)
                break;
            if (overlong)
                ++content.damagedLines;
            else
                takeLine(content, partial);
            partial.clear();
            overlong = false;
            chunk = chunk.sliced(end + 1);
        }
    }
    if (overlong)
        ++content.damagedLines;
    else
        takeLine(content, partial); // a last line without its line end may still be whole
    return content;
}

std::optional<JournalEntry> lastJournalEntry(const fs::path& path)
{
    NativeFile file;
    if (file.openForReading(path, Links::Refuse))
        return std::nullopt;
    QByteArray tail;
    // Longer than any line: a change line of a question text at its longest.
    const qint64 size = std::min<qint64>(file.size(), JournalLineLimit);
    tail.resize(qsizetype(size));
    qint64 got = 0;
    // If the file could not be read at that place, or got shorter meanwhile, the tail is emptied
    // and the result is nothing.
    if (file.readAt(file.size() - size, tail.data(), size, got) || got != size)
        tail.clear();
    else if (size < file.size())
        tail = tail.sliced(tail.indexOf('\n') + 1); // from the first whole line
    file.close();
    qsizetype end = tail.size();
    // Walks back line by line until one parses, passing over empty and damaged lines at the end.
    // For "A\nB\n" the first round finds an empty piece after the last line end, the second tries
    // "B", and "A" is tried only if "B" is damaged.
    while (end > 0) {
        const qsizetype start = tail.lastIndexOf('\n', end - 1) + 1;
        if (start < end)
            if (auto e = parseJournalLine(QByteArrayView(tail).sliced(start, end - start)))
                return e;
        end = start - 1;
    }
    return std::nullopt;
}

std::vector<fs::path> journalFiles(const ProgramFolder& folder)
{
    std::vector<fs::path> files;
    const QDir root(toQString(folder.root));
    // The names kept aside carry the date and time, so name order is time order.
    for (const QString& name : root.entryList({QStringLiteral("press-journal-*.txt")}, QDir::Files, QDir::Name))
        files.push_back(folder.root / toPath(name));
    const fs::path current = journalPath(folder);
    std::error_code ec;
    if (fs::exists(current, ec))
        files.push_back(current);
    return files;
}

// Goes through the entries once in file order. A load starts over, a save clears the steps, and
// the lines of a step are collected in `current` until the last of them has come; an incomplete
// step is left out.
UnsavedChanges unsavedChanges(const std::vector<JournalEntry>& entries)
{
    UnsavedChanges u;
    bool loaded = false;
    int expected = 0;
    std::optional<JournalStep> current; // a step whose lines are still coming
    for (const JournalEntry& e : entries) {
        // A step is written as one unbroken group, so any other kind of line in between means its
        // remaining lines are not coming.
        if (!changesCounts(e.kind))
            current.reset();
        switch (e.kind) {
        case JournalKind::Load:
            u = UnsavedChanges{};
            u.day = e.day;
            u.folder = e.folder;
            u.loadTime = e.time;
            loaded = true;
            expected = e.of;
            u.questionListComplete = expected == 0;
            break;
        case JournalKind::Question:
            if (loaded && e.day == u.day && e.of == expected && e.index == int(u.questions.size()) + 1) {
                u.questions.emplace_back(e.number, e.text);
                u.questionListComplete = int(u.questions.size()) == expected;
            }
            break;
        case JournalKind::Saved:
            if (loaded && e.day == u.day) {
                u.steps.clear();
                u.foreignLines = 0;
                // The file written may bear another name than the day loaded, as when a day begun
                // from the template is first saved. Later changes carry the new name and have to
                // match it.
                u.day = e.written;
            }
            break;
        case JournalKind::Recovered:
            break;
        default:
            // Changes with no load before them, or for another day, cannot be applied to this
            // table; they are only counted.
            if (!loaded || e.day != u.day) {
                ++u.foreignLines;
                current.reset();
                break;
            }
            if (current
                && (current->kind != e.kind || current->step != e.step || e.index != int(current->lines.size()) + 1))
                current.reset(); // the rest of that step never reached the disk
            if (!current) {
                // A step whose first line is missing is passed over entirely: each of its later
                // lines ends here, because no step was opened.
                if (e.index != 1)
                    break;
                current = JournalStep{e.kind, e.step, {}};
            }
            current->lines.push_back(e);
            // Only now is the step whole. A checkpoint cut short therefore leaves the earlier
            // steps in place, and lastTime belongs to the last whole step.
            if (int(current->lines.size()) == e.of) {
                // A checkpoint holds every count: what came before it is superseded.
                if (current->kind == JournalKind::Checkpoint)
                    u.steps.clear();
                u.lastTime = e.time;
                u.steps.push_back(std::move(*current));
                current.reset();
            }
        }
    }
    return u;
}

Failure compareQuestionList(const UnsavedChanges& changes, const std::vector<std::pair<QString, QString>>& now,
                            const QString& fileName)
{
    if (!changes.questionListComplete)
        return Error{QStringLiteral("計數日誌裡沒有 %1 完整的問題清單。").arg(changes.day)};
    const auto& then = changes.questions;
    // The shared part is compared first, so the message names the earliest difference. Only when
    // that part is equal does the length decide: with 3 questions recorded and 5 in the file,
    // question 4 is named.
    const size_t common = std::min(then.size(), now.size());
    for (size_t p = 0; p < common; ++p) {
        // The texts go in through one arg call with several arguments, so a "%2" inside a question
        // text is not mistaken for a place to fill.
        if (then[p] != now[p])
            return Error{QStringLiteral("第 %1 題在計數日誌裡是「%2 %3」，在 %4 裡卻是「%5 %6」。")
                             .arg(p + 1)
                             .arg(then[p].first, then[p].second, fileName, now[p].first, now[p].second)};
    }
    if (then.size() > now.size())
        return Error{QStringLiteral("第 %1 題「%2」在計數日誌裡有，在 %3 裡卻沒有（日誌 %4 題，檔案 %5 題）。")
                         .arg(common + 1)
                         .arg(then[common].second, fileName)
                         .arg(then.size())
                         .arg(now.size())};
    if (now.size() > then.size())
        return Error{QStringLiteral("第 %1 題「%2」在 %3 裡有，在計數日誌裡卻沒有（日誌 %4 題，檔案 %5 題）。")
                         .arg(common + 1)
                         .arg(now[common].second, fileName)
                         .arg(then.size())
                         .arg(now.size())};
    return std::nullopt;
}

Failure syncFolder(const fs::path& folder)
{
    if (const NativeError e = flushFolder(folder))
        return Error{ioError(folder, e.code)};
    return std::nullopt;
}

PressJournal::PressJournal(fs::path path) : path_(std::move(path))
{
}

PressJournal::~PressJournal() = default;

JournalEntry PressJournal::stamped(JournalKind kind, const QString& day) const
{
    JournalEntry e;
    e.time = now_ ? now_() : QDateTime::currentDateTime();
    e.kind = kind;
    e.day = day;
    return e;
}

// Builds one load line and one line for each question, so 3 questions make 4 lines. The group goes
// through pending_ and not as an argument: should append fail, it stays there and is written
// before the next entry, which would be foreign without its load line.
Failure PressJournal::beginDay(const QString& day, const QuestionTable& table)
{
    JournalEntry load = stamped(JournalKind::Load, day);
    load.of = table.QuesCount;
    load.folder = folder_;
    QByteArray lines = journalLine(load);
    for (int p = 0; p < table.QuesCount; ++p) {
        JournalEntry q = load;
        q.kind = JournalKind::Question;
        q.index = p + 1;
        q.number = table.QuesNum[p];
        q.text = table.QuesText[p];
        lines += journalLine(q);
    }
    // Kept after the write as well, because append needs it to start the file again when the
    // journal was taken away.
    session_ = lines;
    pending_ = lines; // replaces the start of a day that never reached the disk
    return append({});
}

// Writes one action as a group of lines numbered 1 to n, passed to append together. Each position
// must be a valid row of the table. When append fails these lines are not kept for later, so the
// caller has to record the counts again, which is what a checkpoint is for.
Failure PressJournal::record(JournalKind kind, const QString& day, int step, const QuestionTable& table,
                             const std::vector<CountChange>& changes)
{
    JournalEntry e = stamped(kind, day);
    e.step = step;
    e.of = int(changes.size());
    QByteArray lines;
    for (size_t i = 0; i < changes.size(); ++i) {
        const CountChange& c = changes[i];
        e.index = int(i) + 1;
        e.number = table.QuesNum[c.position];
        e.text = table.QuesText[c.position];
        e.before = c.before;
        e.after = c.after;
        lines += journalLine(e);
    }
    return append(std::move(lines));
}

// Call it only once the day file is on disk: on reading, this line discards every step before it.
Failure PressJournal::settle(const QString& day, const QString& written)
{
    JournalEntry e = stamped(JournalKind::Saved, day);
    e.written = written;
    return append(journalLine(e));
}

Failure PressJournal::recovered(const QString& day, int steps)
{
    JournalEntry e = stamped(JournalKind::Recovered, day);
    e.of = steps;
    return append(journalLine(e));
}

// The open file and the file at the name are the same only if both device and inode agree. If
// either status cannot be read the answer is no, and append then treats the journal as lost.
bool PressJournal::stillAtItsName() const
{
    NativeStatus open, named;
    return !file_.status(open) && !nativeStatus(path_, named) && named.kind == FileKind::Regular
        && named.device == open.device && named.inode == open.inode;
}

// Writes pending_ and then `lines` in one write, opening the file if need be. Success is returned
// only after the flush, and only then is pending_ cleared.
Failure PressJournal::append(QByteArray lines)
{
    if (file_.isOpen() && !stillAtItsName()) {
        // Another program removed, moved or replaced the journal while it
        // was open: what it held went with it, so the entries written there
        // protect nothing. The file at the name starts again from the
        // day's session, and the caller writes the whole day after it.
        file_.close();
        // The lines passed to this call are dropped. The next append opens the name anew and
        // writes the session start first.
        pending_ = session_;
        lost_ = true;
        return Error{
            QStringLiteral("計數日誌 %1 被別的程式移走或取代了，之前記下的次數不在裡面。").arg(toQString(path_))};
    }
    bool created = false;
    if (!file_.isOpen()) {
        std::error_code ec;
        // Must be asked before opening, since opening for append creates a missing file.
        created = !fs::exists(path_, ec);
        if (const NativeError e = file_.openForAppend(path_, Links::Refuse))
            return Error{ioError(path_, e.code)};
        // A line cut by an earlier crash stays a damaged line of its own.
        char lastByte = '\n';
        if (file_.size() > 0) {
            NativeFile reader;
            qint64 got = 0;
            // The file is open for appending, so a second handle reads its last byte. If that
            // cannot be read, the line is taken as ended and no line end is added.
            if (reader.openForReading(path_, Links::Refuse) || reader.readAt(file_.size() - 1, &lastByte, 1, got)
                || got != 1)
                lastByte = '\n';
        }
        if (lastByte != '\n')
            pending_.prepend('\n');
    }
    const QByteArray bytes = pending_ + lines;
    if (bytes.isEmpty())
        return std::nullopt;
    NativeStatus st;
    // The length before the write, to return to if it fails; -1 when it is not known, and then
    // nothing can be cut back.
    const qint64 start = file_.status(st) ? -1 : st.size;
    NativeError error = file_.write(bytes);
    if (!error)
        error = file_.flushData();
    // With 1000 bytes in the file and a write that stops after 40, the file is cut to 1000 again.
    // If it cannot be cut, a line end goes in front of pending_, so that the leftover piece is
    // closed off as one damaged line when pending_ is written.
    if (error) {
        // Keep only whole lines: cut back what this write added.
        if ((start < 0 || file_.truncate(start)) && !pending_.startsWith('\n'))
            pending_.prepend('\n');
        return Error{ioError(path_, error.code)};
    }
    pending_.clear();
    if (created)
        syncFolder(path_.parent_path()); // the new file's name reaches the disk too
    return std::nullopt;
}

Result<fs::path> PressJournal::setAside(const QDateTime& now)
{
    return renameAside(QStringLiteral("press-journal-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

Result<fs::path> PressJournal::setAsideTooLarge(const QDateTime& now)
{
    // The dot after "press-journal" in place of the hyphen keeps this name out of the pattern
    // journalFiles searches for.
    return renameAside(QStringLiteral("press-journal.too-large-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

// The file is closed before the rename, so the next append opens path_ afresh: a new file after a
// success, the old journal after a failure. The session start is not queued again here, so
// beginDay must come before further changes if a reader of the new file is to count them.
Result<fs::path> PressJournal::renameAside(const QString& stem)
{
    file_.close();
    const fs::path target = freePath(path_.parent_path() / toPath(stem + QStringLiteral(".txt")));
    if (const NativeError e = replaceFile(path_, target))
        return Error{QStringLiteral("無法把計數日誌 %1 改名為 %2：%3")
                         .arg(toQString(path_), toQString(target.filename()), e.text())};
    syncFolder(path_.parent_path());
    return target;
}

} // namespace morrowby
