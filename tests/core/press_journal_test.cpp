// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/count_history.h"
#include "core/press_journal.h"
#include "core/atomic_file.h"
#include "support/native_steps.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morrowby;

namespace {

// Makes an entry that carries no count change. What `of` means depends on the kind: for a load it
// is the number of questions that follow. `written` is used for a save and names the file saved
// to.
JournalEntry marker(JournalKind kind, const QString& day, int of = 0, const QString& written = {})
{
    JournalEntry e;
    e.time = QDateTime::currentDateTime();
    e.kind = kind;
    e.day = day;
    e.of = of;
    e.written = written;
    return e;
}

// One action may take several lines. They share `step`, and `index` of `of` tells a reader whether
// all of them arrived.
JournalEntry change(JournalKind kind, int step, int index, int of, const QString& number, CountValue before,
                    CountValue after, const QString& day = QStringLiteral("10-15-1999.sco"))
{
    JournalEntry e = marker(kind, day, of);
    e.step = step;
    e.index = index;
    e.number = number;
    e.text = QStringLiteral("問題 ") + number;
    e.before = before;
    e.after = after;
    return e;
}

// Gives a load line followed by one line for each question. Each question line repeats the total
// n, so a list that was cut short can be recognised.
std::vector<JournalEntry> loadOf(const QString& day, int n)
{
    std::vector<JournalEntry> out{marker(JournalKind::Load, day, n)};
    for (int i = 1; i <= n; ++i) {
        JournalEntry q = marker(JournalKind::Question, day);
        q.index = i;
        q.of = n;
        q.number = QString::number(i);
        q.text = QStringLiteral("問題 %1").arg(i);
        out.push_back(q);
    }
    return out;
}

} // namespace

TEST(PressJournal, LinesReadBackExactlyAndADamagedLineIsSkipped)
{
    // 0.1 + 0.2 is not exactly 0.3 as a double, so a count written with too few digits would fail
    // the comparison below. The count before is empty and must not come back as 0.
    JournalEntry e = change(JournalKind::Plus, 7, 1, 1, "3", CountValue{}, 0.1 + 0.2);
    // A tab, a backslash and a line feed would break the line's layout if written as they are.
    e.text = QStringLiteral("A\tB\\C\nD, 中文");
    const QByteArray line = journalLine(e);
    EXPECT_TRUE(line.endsWith('\n'));
    EXPECT_EQ(line.count('\n'), 1);
    // The parser takes a line without its line end.
    const auto back = parseJournalLine(QByteArrayView(line).chopped(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, e.text);
    EXPECT_EQ(back->before, CountValue{});
    EXPECT_EQ(back->after, CountValue{0.1 + 0.2}); // the very same double
    EXPECT_EQ(back->step, 7);
    // The instants are compared, whatever form of time zone the time was read back with.
    EXPECT_EQ(back->time.toMSecsSinceEpoch(), e.time.toMSecsSinceEpoch());

    // Every single changed byte is noticed.
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        QByteArray bad = line.chopped(1);
        // An x becomes y and any other byte becomes x, so the byte is different in each round.
        bad[i] = bad[i] == 'x' ? 'y' : 'x';
        EXPECT_FALSE(parseJournalLine(bad)) << i;
    }
    // Also when the damage makes the sum read as hex another way: a sum
    // "00…" damaged to "0x…" has the same value.
    for (int n = 0;; ++n) {
        JournalEntry z = e;
        z.text = QString::number(n);
        // The sum is the last eight characters of the line. The text is varied until a sum happens
        // to start with two zeros.
        QByteArray zero = journalLine(z).chopped(1);
        if (!zero.sliced(zero.size() - 8).startsWith("00"))
            continue;
        // This is the second digit of the sum: 00ab12cd becomes 0xab12cd, which a hex reader that
        // accepts a prefix takes for the same value. Comparing values would miss the damage.
        zero[zero.size() - 7] = 'x';
        EXPECT_FALSE(parseJournalLine(zero)) << zero.constData();
        break;
    }
    // The last piece has lost its line end and four digits of its sum, so only the first line is
    // whole.
    const JournalContent content = parseJournal(line + "garbage\n" + line.chopped(5));
    EXPECT_EQ(content.entries.size(), 1u);
    EXPECT_EQ(content.damagedLines, 2);
}

// Read in a stream: lines across its pieces read whole, a line longer than
// any entry (here 3 MB without a line end) counts as one damaged line
// without being kept, and what follows it reads on.
TEST(PressJournal, AStreamedReadTakesWholeLinesAndSkipsOverlongOnes)
{
    QTemporaryDir dir;
    const fs::path path = toPath(dir.filePath(QStringLiteral("press-journal.txt")));
    QByteArray bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += journalLine(change(JournalKind::Plus, i, 1, 1, "3", double(i), double(i + 1)));
    // This sits between good lines, so the reader must find the next line end and go on from
    // there.
    bytes += QByteArray(3 << 20, 'x') + '\n';
    const QByteArray last = journalLine(change(JournalKind::Minus, 9, 1, 1, "4", 2.0, 1.0));
    bytes += last.chopped(1); // its line end lost: still whole
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_EQ(std::fwrite(bytes.data(), 1, size_t(bytes.size()), f), size_t(bytes.size()));
        std::fclose(f);
    }
    const auto content = readJournal(path);
    ASSERT_TRUE(content) << content.error().toStdString();
    const JournalContent whole = parseJournal(bytes);
    // The 2000 lines before the long one and the single line after it.
    ASSERT_EQ(content->entries.size(), 2001u);
    EXPECT_EQ(content->damagedLines, 1);
    EXPECT_EQ(whole.entries.size(), content->entries.size()) << "the same as a read of the whole";
    // Steps were numbered from 0 in order, so this also shows that no entry was lost, doubled or
    // moved.
    EXPECT_EQ(content->entries[1999].step, 1999);
    EXPECT_EQ(content->entries.back().kind, JournalKind::Minus);
}

TEST(PressJournal, UnsavedChangesAreThoseAfterTheLastLoadOrSave)
{
    std::vector<JournalEntry> j = loadOf("sample.tx_", 3);
    j.push_back(change(JournalKind::Plus, 1, 1, 1, "1", 0.0, 1.0, "sample.tx_"));
    // The template is saved under another name. The changes that follow belong to that file, while
    // the question list from the load stays in force.
    j.push_back(marker(JournalKind::Saved, "sample.tx_", 0, "10-15-1999.sco"));
    j.push_back(change(JournalKind::Plus, 2, 1, 1, "2", 0.0, 1.0));
    // A reset of three questions is one step; cut after its second line it
    // is dropped whole.
    for (int i = 1; i <= 3; ++i)
        j.push_back(change(JournalKind::Reset, 3, i, 3, QString::number(i), 1.0, 0.0));
    UnsavedChanges u = unsavedChanges(j);
    EXPECT_EQ(u.day, "10-15-1999.sco");
    EXPECT_TRUE(u.questionListComplete);
    ASSERT_EQ(u.steps.size(), 2u);
    EXPECT_EQ(u.steps[1].lines.size(), 3u);
    // Takes away the third line of the reset, leaving two of three; the press before it stays.
    j.pop_back();
    u = unsavedChanges(j);
    EXPECT_EQ(u.steps.size(), 1u);

    // A new load starts afresh; a list cut short is not complete.
    std::vector<JournalEntry> k = loadOf("10-14-1999.sco", 4);
    // The load announced four questions and only three follow.
    k.pop_back();
    // The entries before this load stay in the journal but no longer count as unsaved.
    j.insert(j.end(), k.begin(), k.end());
    u = unsavedChanges(j);
    EXPECT_TRUE(u.steps.empty());
    EXPECT_FALSE(u.questionListComplete);
}

TEST(PressJournal, TheLoadNamesItsFolderAndACheckpointSupersedesTheStepsBefore)
{
    JournalEntry load = marker(JournalKind::Load, "10-15-1999.sco", 2);
    // A folder may be empty, and a tab in it must not be taken for the end of a field.
    for (const QString& folder : {QString(), QStringLiteral("1f0e-tab\there")}) {
        load.folder = folder;
        // The view points into a temporary line that lives only to the end of this statement.
        const auto back = parseJournalLine(QByteArrayView(journalLine(load)).chopped(1));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->folder, folder);
    }
    std::vector<JournalEntry> j = loadOf("10-15-1999.sco", 2);
    j.front().folder = QStringLiteral("f");
    j.push_back(change(JournalKind::Plus, 1, 1, 1, "1", 4.0, 5.0));
    j.push_back(change(JournalKind::Checkpoint, 3, 1, 2, "1", 4.0, 6.0));
    UnsavedChanges u = unsavedChanges(j);
    EXPECT_EQ(u.steps.size(), 1u) << "a checkpoint cut short supersedes nothing";
    // Now the checkpoint is whole and takes the place of step 1. It holds each question's count at
    // the load and now: 4 to 6 and 0 to 1.
    j.push_back(change(JournalKind::Checkpoint, 3, 2, 2, "2", 0.0, 1.0));
    j.push_back(change(JournalKind::Minus, 4, 1, 1, "1", 6.0, 5.0));
    u = unsavedChanges(j);
    EXPECT_EQ(u.folder, "f");
    EXPECT_EQ(u.loadTime, j.front().time);
    // The checkpoint and the minus after it remain, and the minus goes on from the checkpoint's
    // count of 6.
    ASSERT_EQ(u.steps.size(), 2u);
    EXPECT_EQ(u.steps[0].kind, JournalKind::Checkpoint);
    EXPECT_EQ(u.steps[0].lines.size(), 2u);
    EXPECT_EQ(u.steps[1].kind, JournalKind::Minus);
}

TEST(PressJournal, QuestionListComparisonNamesTheQuestion)
{
    UnsavedChanges u = unsavedChanges(loadOf("10-15-1999.sco", 3));
    // These are the same numbers and texts that loadOf writes, so the comparison finds nothing to
    // report.
    std::vector<std::pair<QString, QString>> now{{"1", "問題 1"}, {"2", "問題 2"}, {"3", "問題 3"}};
    EXPECT_FALSE(compareQuestionList(u, now, "10-15-1999.sco"));
    now[1].second = "改過的問題";
    auto bad = compareQuestionList(u, now, "10-15-1999.sco");
    ASSERT_TRUE(bad);
    EXPECT_TRUE(bad->message.contains("第 2 題")) << bad->message.toStdString();
    EXPECT_TRUE(bad->message.contains("改過的問題"));
    now[1].second = "問題 2";
    // The first three questions match again, so what is reported is the fourth, which the journal
    // does not have.
    now.push_back({"4", "新問題"});
    bad = compareQuestionList(u, now, "10-15-1999.sco");
    ASSERT_TRUE(bad);
    EXPECT_TRUE(bad->message.contains("第 4 題「新問題」")) << bad->message.toStdString();
}

TEST(PressJournal, WriterAppendsWholeLinesAndSetsAside)
{
    QTemporaryDir dir;
    const fs::path path = toPath(dir.path()) / "press-journal.txt";
    QuestionTable t;
    t.QuesCount = 2;
    t.QuesNum = {"1", "2"};
    t.QuesText = {"甲", "乙"};
    {
        // A line cut by an earlier crash stays apart from the new ones.
        QFile f(toQString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // There is no line end after this. If the writer simply went on from here, its first entry
        // would join the cut line and both would be lost.
        f.write("2026-01-01T00:00:00.000+00:00\tplus\tcut");
    }
    PressJournal journal(path);
    EXPECT_FALSE(journal.beginDay("10-15-1999.sco", t));
    // Positions start at 0, so position 1 is the question numbered 2, whose text is 乙.
    EXPECT_FALSE(journal.record(JournalKind::Plus, "10-15-1999.sco", 1, t, {{1, 4.0, 5.0}}));
    auto read = readJournal(path);
    ASSERT_TRUE(read);
    // Only the line that was already cut; the new entries are whole.
    EXPECT_EQ(read->damagedLines, 1);
    const UnsavedChanges u = unsavedChanges(read->entries);
    ASSERT_EQ(u.steps.size(), 1u);
    EXPECT_EQ(u.steps[0].lines[0].text, "乙");
    EXPECT_EQ(u.steps[0].lines[0].after, CountValue{5.0});

    ASSERT_TRUE(lastJournalEntry(path));
    EXPECT_EQ(lastJournalEntry(path)->kind, JournalKind::Plus);
    EXPECT_FALSE(journal.settle("10-15-1999.sco", "10-15-1999.sco"));
    EXPECT_EQ(lastJournalEntry(path)->kind, JournalKind::Saved);
    {
        QFile f(toQString(path)); // a cut line after the save does not count
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The line end and two digits of the sum are missing, so the search for the last entry has
        // to pass over it.
        f.write(journalLine(u.steps[0].lines[0]).chopped(3));
    }
    EXPECT_EQ(lastJournalEntry(path)->kind, JournalKind::Saved);
    EXPECT_FALSE(lastJournalEntry(path.parent_path() / "none.txt"));

    const auto aside = journal.setAside(QDateTime(QDate(2026, 12, 22), QTime(7, 15, 3)));
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->filename(), "press-journal-2026-12-22-071503.txt");
    EXPECT_FALSE(fs::exists(path));
    // The file was moved away just before, so this write has to create a new journal at the same
    // path.
    EXPECT_FALSE(journal.settle("10-15-1999.sco", "10-15-1999.sco"));
    // The journal set aside comes first and the current one last.
    EXPECT_EQ(journalFiles(ProgramFolder{toPath(dir.path())}), (std::vector<fs::path>{*aside, path}));
}

TEST(CountHistory, UndoRedoAndANewActionDropsRedo)
{
    CountHistory h;
    // A change names a position and the count before and after it.
    h.did({h.nextId(), JournalKind::Plus, {{0, 0.0, 1.0}}});
    h.did({h.nextId(), JournalKind::Plus, {{1, 0.0, 1.0}}});
    auto u = h.undo();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->changes[0].position, 1);
    EXPECT_TRUE(h.canRedo());
    auto r = h.redo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, u->id);
    // Press 2 is undone again, so there is something to redo until the new action drops it.
    h.undo();
    h.did({h.nextId(), JournalKind::Minus, {{0, 1.0, 0.0}}});
    EXPECT_FALSE(h.canRedo());

    // Rebuilt from journal steps: press 1, press 2, undo 2 -> 1 can be undone, 2 redone.
    std::vector<JournalStep> steps{
        {JournalKind::Plus, 1, {change(JournalKind::Plus, 1, 1, 1, "1", 0.0, 1.0)}},
        {JournalKind::Plus, 2, {change(JournalKind::Plus, 2, 1, 1, "2", 0.0, 1.0)}},
        {JournalKind::Undo, 2, {change(JournalKind::Undo, 2, 1, 1, "2", 1.0, 0.0)}},
    };
    // An undo step carries the number of the step it took back, here 2. The function given turns a
    // question's number into its position: "1" becomes 0.
    h.rebuild(steps, [](const JournalEntry& e) { return e.number.toInt() - 1; });
    r = h.redo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->changes[0].position, 1);
    // The redo brings back the press itself, 0 to 1, although the last journal step for it runs
    // from 1 to 0.
    EXPECT_EQ(r->changes[0].after, CountValue{1.0});
    // The first undo takes back press 2, just redone, and the second press 1. After that nothing
    // is left.
    u = h.undo();
    u = h.undo();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->changes[0].position, 0);
    EXPECT_FALSE(h.undo());
    // New steps must not reuse the numbers 1 and 2 that the journal already holds.
    EXPECT_GE(h.nextId(), 3);
}

// Seen through the file seam: each journal entry is on disk before record()
// returns, and an atomic write's new file is on disk before it replaces the
// old one, whose folder is flushed after. A flush dropped or moved fails.
TEST(DurableOrder, AJournalEntryAndAnAtomicWriteAreOnDiskInTime)
{
    QTemporaryDir dir;
    const fs::path root = toPath(dir.path());
    PressJournal journal(root / "press-journal.txt");
    QuestionTable table;
    table.QuesCount = 2;
    table.QuesNum[0] = QStringLiteral("1");
    table.QuesNum[1] = QStringLiteral("2");
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        // Made anew for each press, so that a flush seen for an earlier press cannot count for
        // this one.
        morrowby::test::NativeSteps seen;
        ASSERT_FALSE(journal.record(JournalKind::Plus, QStringLiteral("10-15-1999.sco"), press, table,
                                    {{0, double(press - 1), double(press)}}));
        // The result is the write's place among the steps seen, and is negative when there was
        // none.
        const int wrote = seen.find(NativeStep::Write, journal.path());
        ASSERT_GE(wrote, 0);
        EXPECT_TRUE(seen.flushedBetween(wrote, int(seen.steps.size()))) << "flushed before record() returns";
    }

    morrowby::test::NativeSteps seen;
    const fs::path target = root / "a.sco";
    ASSERT_FALSE(writeFileAtomically(target, "new bytes"));
    const int replaced = seen.find(NativeStep::Replace, target);
    ASSERT_GE(replaced, 0);
    // -1 means that no write under this folder was still unflushed at the rename. Otherwise a
    // crash could leave the new name on a file without its contents.
    EXPECT_EQ(seen.unflushedWriteBefore(root, replaced), -1) << "the new file on disk before the rename";
    // The search starts at the rename, since a folder flushed earlier would not keep the new name
    // through a crash.
    EXPECT_GT(seen.find(NativeStep::FlushFolder, root, false, replaced), replaced) << "and the rename after it";
}
