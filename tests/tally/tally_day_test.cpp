// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the tally day on the model alone: which file a save may
// replace, what the journal holds after it could not be written, and what
// a replay may take.
#include "core/folder_identity.h"
#include "core/press_journal.h"
#include "support/temp_program_folder.h"
#include "tally/tally_day.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// The tests write the day's own counts under this name, and loadToday() then reads them.
const QString Today = QStringLiteral("10-15-1999.sco");

// One counting session in a temporary folder. The model is declared last because start() hands it
// the table, the working copy and the prompts, which have to exist before it and be destroyed
// after it.
struct Day : FolderSession {
    QuestionTable table;
    WorkingCopy edit;
    std::unique_ptr<TallyDayModel> model = start();

    // Assigning start() to the model again stands for a restart of the program: the folder and its
    // journal stay, while the table is emptied, so counts seen later come from a load or a
    // recovery. The new model is built before the assignment destroys the old one.
    std::unique_ptr<TallyDayModel> start()
    {
        table = QuestionTable{};
        // The day is read through this at each call, so a Day has to stay where it was built.
        return std::make_unique<TallyDayModel>(dir.folder(), table, edit, prompts, [this] { return day; });
    }
    QStringList asked(const QString& kind) const { return prompts.textsOf(kind); }
    // An unreadable journal marks the test as failed and gives an empty list.
    std::vector<JournalEntry> journal() const
    {
        auto content = readJournal(journalPath(dir.folder()));
        EXPECT_TRUE(content.ok());
        return content.ok() ? content->entries : std::vector<JournalEntry>{};
    }
    // Passes a copy of each entry through the change and writes them back in the same order.
    // journal() has read the whole file before the write begins.
    void rewriteJournal(const std::function<void(JournalEntry&)>& change) const
    {
        QByteArray bytes;
        for (JournalEntry e : journal()) {
            change(e);
            bytes += journalLine(e);
        }
        dir.writeBytes(JournalFileName.toStdString(), bytes);
    }
};

} // namespace

TEST(TallyDayModel, ASaveReplacesOnlyTheFileThisTableReadOrWrote)
{
    struct Case {
        const char* name;
        bool fromTemplate;
        // Runs between the press and the save, as another program would.
        std::function<void(Day&)> meanwhile;
        const char* question; // asked before the save, or nothing
        bool fails;           // the save's failure message, with no question
    };
    // A question comes where a file would be lost that this table neither read nor wrote: its own
    // file with other contents, or a file that appeared after the day began from the template. A
    // missing file has nothing to lose and is written without asking. A folder at that name cannot
    // be replaced by a file, so the save fails with a message instead.
    const Case cases[] = {
        {"a new day", true, [](Day&) {}, nullptr, false},
        {"its own file, unchanged", false, [](Day&) {}, nullptr, false},
        {"its own file, replaced by another program", false,
         [](Day& d) {
             d.dir.writeDayFile(Today, {9, 9, 9});
         },
         "已經被別的程式", false},
        {"a file another program made for the new day", true,
         [](Day& d) {
             d.dir.writeDayFile(Today, {9, 9, 9});
         },
         "已經存在，不是這裡載入的", false},
        {"its own file, gone", false, [](Day& d) { fs::remove(d.dir.report(Today)); }, nullptr, false},
        {"a folder in the way", true, [](Day& d) { fs::create_directory(d.dir.report(Today)); }, nullptr, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Day d;
        d.dir.writeDayFile(TemplateFileName, {}, 3);
        if (!k.fromTemplate)
            d.dir.writeDayFile(Today, {1, 2, 3});
        ASSERT_TRUE(d.model->loadToday());
        // A press is given the count it starts from, here what the load left in the table, or 0
        // where that is empty. It gives the save something to write.
        ASSERT_TRUE(d.model->press(0, d.table.QuesCnt[0].value_or(0), 1));
        k.meanwhile(d);
        // Taken after the other program's change, so it holds the bytes that a declined save must
        // leave alone.
        const QByteArray before = readBytes(d.dir.report(Today));
        // Forgets what the load and the press asked, so the checks below see the save's prompts
        // alone.
        d.prompts.asked.clear();
        d.prompts.choices = {false};
        const bool saved = d.model->save();
        if (k.question) {
            ASSERT_EQ(d.asked("yesNo").size(), 1);
            EXPECT_TRUE(d.asked("yesNo")[0].contains(QString::fromUtf8(k.question)))
                << d.asked("yesNo")[0].toStdString();
            EXPECT_FALSE(saved);
            EXPECT_EQ(readBytes(d.dir.report(Today)), before) << "否 writes nothing";
            EXPECT_TRUE(d.model->hasUnsaved()) << "and keeps the counts";
            continue;
        }
        EXPECT_TRUE(d.asked("yesNo").isEmpty());
        EXPECT_EQ(saved, !k.fails);
        // A failed save tells the operator twice, in a message and in the status, and the counts
        // stay unsaved so that they can be saved again.
        if (k.fails) {
            ASSERT_EQ(d.asked("message").size(), 1);
            EXPECT_TRUE(d.asked("message")[0].startsWith("檔案儲存案錯誤!!"));
            EXPECT_TRUE(d.model->status().startsWith("沒有儲存：")) << d.model->status().toStdString();
            EXPECT_TRUE(d.model->hasUnsaved());
        } else {
            EXPECT_FALSE(d.model->hasUnsaved());
            // Read back from the disk, so the press is known to be in the file and not just in the
            // table.
            EXPECT_EQ(readDayFile(d.dir.report(Today))->at(0).count, d.table.QuesCnt[0]);
        }
    }
}

TEST(TallyDayModel, AfterTheJournalFailedItsNextEntryHoldsTheWholeDay)
{
    Day d;
    d.dir.writeDayFile(Today, {4, 0, 0});
    // A folder at the journal's path keeps it from being written. It is there before the load, so
    // the load's entry is missing as well as those of the next two presses.
    fs::create_directory(journalPath(d.dir.folder()));
    ASSERT_TRUE(d.model->loadToday());
    d.model->press(0, 4, 1);
    d.model->press(1, 0, 1);
    EXPECT_FALSE(d.model->protectedByJournal());
    // Two presses went unjournalled, but the operator is told once.
    EXPECT_EQ(d.asked("message").size(), 1);
    fs::remove(journalPath(d.dir.folder()));
    d.model->press(2, 0, 1);
    EXPECT_TRUE(d.model->protectedByJournal());

    const std::vector<JournalEntry> entries = d.journal();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().kind, JournalKind::Load);
    EXPECT_EQ(entries.front().folder, folderIdentity(d.dir.folder()));
    const UnsavedChanges u = unsavedChanges(entries);
    // The third press is inside the checkpoint, not a step of its own after it.
    ASSERT_EQ(u.steps.size(), 1u);
    EXPECT_EQ(u.steps[0].kind, JournalKind::Checkpoint);
    ASSERT_EQ(u.steps[0].lines.size(), 3u);
    // The checkpoint counts from the day file, not from the last press: 4 to 5, 0 to 1 and 0 to 1.
    // The two presses that were never journalled are therefore in it.
    const CountValue stored[] = {4.0, 0.0, 0.0}, now[] = {5.0, 1.0, 1.0};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(u.steps[0].lines[p].before, stored[p]) << p;
        EXPECT_EQ(u.steps[0].lines[p].after, now[p]) << p;
    }
    // Steps after a checkpoint replay from it.
    d.model->press(0, 5, 1);
    // The checkpoint and the press from 5 to 6.
    EXPECT_EQ(unsavedChanges(d.journal()).steps.size(), 2u);
    d.model = d.start();
    const UnsavedChanges again = unsavedChanges(d.journal());
    // Nothing was saved, so the file still holds the 4, 0, 0 that the checkpoint starts from.
    EXPECT_EQ(d.model->checkReplay(again).verdict, ReplayCheck::Verdict::Offer);
    ASSERT_TRUE(d.model->recover(again));
    EXPECT_EQ(d.table.QuesCnt[0], CountValue{6.0});
    EXPECT_EQ(d.table.QuesCnt[2], CountValue{1.0});
}

TEST(TallyDayModel, AReplayTakesOnlyWhatALoadTakesFromThisFolder)
{
    using Verdict = ReplayCheck::Verdict;
    struct Case {
        const char* name;
        // Alters the journal's entries, while the next member alters the folder. Both run after
        // the restart and before the check.
        std::function<void(JournalEntry&)> change;
        std::function<void(Day&)> meanwhile;
        Verdict verdict;
        const char* why;
    };
    const auto none = [](JournalEntry&) {};
    const auto nothing = [](Day&) {};
    // The journal takes the first count from 4 to 5 and the second from 1 to 2. A file with 4, 1
    // is where it starts, so the replay is offered; one with 5, 2 is where it ends, so nothing is
    // left to do. With 7, 2 the first count is neither 4 nor 5, and the replay is refused with the
    // 4 it expected.
    const Case cases[] = {
        {"as it was journalled", none, nothing, Verdict::Offer, ""},
        {"an older journal naming no folder",
         [](JournalEntry& e) {
             if (e.kind == JournalKind::Load)
                 e.folder.clear();
         },
         nothing, Verdict::Offer, ""},
        {"another folder's",
         [](JournalEntry& e) {
             if (e.kind == JournalKind::Load)
                 e.folder = QStringLiteral("0a1b2c3d-0000-4000-8000-000000000000");
         },
         nothing, Verdict::Refused, "另一個程式資料夾"},
        {"a count no day file takes",
         [](JournalEntry& e) {
             if (e.kind == JournalKind::Plus && e.step == 2)
                 e.after = -1e13;
         },
         nothing, Verdict::Refused, "超出範圍"},
        {"a day file replaced since", none,
         [](Day& d) {
             d.dir.writeDayFile(Today, {7, 2, 0});
         },
         Verdict::Refused, "從 4 算起"},
        {"changes already in the file (its save never reached the journal)", none,
         [](Day& d) {
             d.dir.writeDayFile(Today, {5, 2, 0});
         },
         Verdict::Nothing, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Day d;
        d.dir.writeDayFile(Today, {4, 1, 0});
        ASSERT_TRUE(d.model->loadToday());
        d.model->press(0, 4, 1);
        d.model->press(1, 1, 1);
        d.model = d.start();
        d.rewriteJournal(k.change);
        k.meanwhile(d);
        const ReplayCheck check = d.model->checkReplay(unsavedChanges(d.journal()));
        EXPECT_EQ(check.verdict, k.verdict) << check.refusal.toStdString();
        EXPECT_TRUE(check.refusal.contains(QString::fromUtf8(k.why))) << check.refusal.toStdString();
    }
    // Undone back to the file's counts: nothing to offer.
    Day d;
    d.dir.writeDayFile(Today, {4, 1, 0});
    ASSERT_TRUE(d.model->loadToday());
    d.model->press(0, 4, 1);
    // The press went from 4 to 5 and the undo back to 4, which is what the file holds.
    d.model->undo();
    d.model = d.start();
    EXPECT_EQ(d.model->checkReplay(unsavedChanges(d.journal())).verdict, Verdict::Nothing);
}

TEST(TallyDayModel, AJournalTakenAwayWhileOpenGetsTheWholeDayAgain)
{
    // Another program removes the journal, or puts another file at its
    // name, while the day is counted: the presses before it went with the
    // old file, so the next entry must bring the whole day back.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> takings{
        {"removed", [](const fs::path& j) { fs::remove(j); }},
        {"replaced",
         [](const fs::path& j) {
             // An empty file renamed over the journal: the name exists throughout, so looking for
             // a missing file would not notice the change.
             const fs::path other = j.parent_path() / "other.txt";
             QFile f(QString::fromStdString(other.string()));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.close();
             fs::rename(other, j);
         }},
    };
    for (const auto& [name, take] : takings) {
        SCOPED_TRACE(name);
        Day d;
        d.dir.writeDayFile(Today, {4, 0, 0});
        ASSERT_TRUE(d.model->loadToday());
        d.model->press(0, 4, 1);
        d.model->press(1, 0, 1);
        take(journalPath(d.dir.folder()));
        d.model->press(2, 0, 1);
        EXPECT_TRUE(d.model->protectedByJournal());
        // Unlike a journal that cannot be written, one that can be started again is no matter for
        // the operator.
        EXPECT_TRUE(d.asked("message").isEmpty()) << d.asked("message").join(u'\n').toStdString();

        d.model = d.start();
        const UnsavedChanges u = unsavedChanges(d.journal());
        ASSERT_EQ(d.model->checkReplay(u).verdict, ReplayCheck::Verdict::Offer);
        ASSERT_TRUE(d.model->recover(u));
        // The first two presses were in the journal that was taken away, so 5 and 1 can come back
        // only if the third press's entry brought them along.
        EXPECT_EQ(d.table.QuesCnt[0], CountValue{5.0});
        EXPECT_EQ(d.table.QuesCnt[1], CountValue{1.0});
        EXPECT_EQ(d.table.QuesCnt[2], CountValue{1.0});
    }
}
