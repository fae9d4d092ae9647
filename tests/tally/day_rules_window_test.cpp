// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the tally day at its seams (a day never saved, a load over
// unsaved counts, the journal failing and working again, a journal that is
// not this folder's, files changed by others), through the real window.
#include "counting_fixture.h"
#include "tally/frmLoad.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// The same date as the fixture's Today: 10-15 becomes yesterday only once a test moves the clock
// to 10-16.
const QString Yesterday = QStringLiteral("10-15-1999.sco");
const QString NextDay = QStringLiteral("10-16-1999.sco");

// Counts in the file's order. A record without a count comes out as -1, so a blank cannot pass for
// a zero. An unreadable file fails the expectation and gives an empty list, and the calling test
// goes on.
std::vector<double> countsOf(const fs::path& path)
{
    std::vector<double> out;
    auto records = readDayFile(path);
    EXPECT_TRUE(records) << records.error().toStdString();
    if (records)
        for (const DayRecord& r : *records)
            out.push_back(r.count.value_or(-1));
    return out;
}

// Rewrites every entry of the journal through `change` (the checksums made anew).
void rewriteJournal(Counting& c, const std::function<void(JournalEntry&)>& change)
{
    auto content = readJournal(journalPath(c.context.folder));
    ASSERT_TRUE(content);
    QByteArray bytes;
    for (JournalEntry e : content->entries) {
        change(e);
        bytes += journalLine(e);
    }
    c.dir.writeBytes(JournalFileName.toStdString(), bytes);
}

} // namespace

TEST(TemplateDay, RecoveredTheNextMorningIsSavedUnderTheDateItWasLoadedOn)
{
    // Three states of the folder on the morning after: no day file, one under the new date, one
    // under the date of the counts. Only the last may bring a question at the save.
    for (const QString& there : {QString(), NextDay, Yesterday}) {
        SCOPED_TRACE(there.isEmpty() ? "no day file" : ("already there: " + there).toStdString());
        Counting c(12, {}, true);
        // plus() numbers questions from 0, while count() and the pairs given to with() number them
        // from 1. These three presses are therefore question 1 at 2 and question 4 at 1, the "3
        // 次變更" of the recovery question.
        c.plus(0);
        c.plus(0);
        c.plus(3);
        c.crash();
        // The clock moves after the crash, so the journal was written wholly on 10-15 and the
        // restart happens on 10-16. Moved earlier, the presses themselves would fall on the new
        // day.
        c.day = QDate(1999, 10, 16);
        if (!there.isEmpty())
            c.dir.writeDayFile(there, std::vector<double>(12, 5.0));
        const QByteArray before = there.isEmpty() ? QByteArray() : readBytes(c.dir.report(there));

        c.restart({true});
        ASSERT_EQ(c.asked("yesNo").size(), 1);
        EXPECT_TRUE(c.asked("yesNo")[0].contains("10-15-1999（新的一天，還沒有存過檔） 還有 3 次變更"))
            << c.asked("yesNo")[0].toStdString();
        EXPECT_EQ(c.window->windowTitle(), "Morrowby 10-15-1999");
        EXPECT_TRUE(c.window->statusText().contains("10-15-1999.sco")) << c.window->statusText().toStdString();

        c.prompts.choices = {false}; // 否 to any question of the save
        c.key(Qt::Key_S);
        if (there == Yesterday) {
            // Two in all: the recovery question at the restart, then the save's. In the other two
            // cases the number stays at 1, which shows the save asked nothing.
            ASSERT_EQ(c.asked("yesNo").size(), 2);
            EXPECT_TRUE(c.asked("yesNo")[1].contains("檔案 10-15-1999.sco 已經存在，不是這裡載入的"))
                << c.asked("yesNo")[1].toStdString();
            EXPECT_EQ(readBytes(c.dir.report(Yesterday)), before) << "否 leaves the file";
            EXPECT_EQ(c.count(1), 2) << "and keeps the counts";
            EXPECT_EQ(c.window->windowTitle(), "Morrowby 10-15-1999");
            continue;
        }
        EXPECT_EQ(c.asked("yesNo").size(), 1) << "nothing to ask";
        EXPECT_EQ(countsOf(c.dir.report(Yesterday)), with(std::vector<double>(12, 0.0), {{1, 2}, {4, 1}}));
        // Either way 10-16 must gain nothing from this save: a save that went by the clock would
        // change that file or create it.
        if (there == NextDay)
            EXPECT_EQ(readBytes(c.dir.report(NextDay)), before) << "the next day's file is not touched";
        else
            EXPECT_FALSE(fs::exists(c.dir.report(NextDay)));
        EXPECT_EQ(c.context.table.DayFileName, Yesterday);
        EXPECT_EQ(c.window->windowTitle(), "Morrowby");
    }
}

// One press is saved and one comes after it. Recovery must offer 1 change, not 2, and reach a
// count of 2: 1 from the day file plus 1 from the journal. If the save left its press open in the
// journal, that press would be offered again.
TEST(TemplateDay, ItsFirstSaveSettlesTheJournalUnderTheFileItWrote)
{
    Counting c(12, {}, true);
    c.plus(0);
    c.key(Qt::Key_S);
    c.plus(0);
    c.crash();
    c.restart({true});
    ASSERT_EQ(c.asked("yesNo").size(), 1);
    EXPECT_TRUE(c.asked("yesNo")[0].contains("10-15-1999 還有 1 次變更")) << c.asked("yesNo")[0].toStdString();
    EXPECT_EQ(c.context.table.DayFileName, Today);
    EXPECT_EQ(c.count(1), 2);
}

TEST(Load, WhileCountsAreUnsavedAsksFirstAndDropsNothing)
{
    const QString Question = QStringLiteral("目前的次數還沒有儲存。要先儲存嗎？");
    Counting c(12);
    c.plus(0);

    // The four loads below go through 取消, 否, 是 with a failing save and 是 with a working one. Each
    // starts from what the one before left behind, so their order matters.
    c.prompts.answers = {Prompts::Answer::Cancel};
    c.window->mnuToday()->trigger();
    ASSERT_EQ(c.asked("yesNoCancel").size(), 1);
    EXPECT_TRUE(c.asked("yesNoCancel")[0].startsWith(Question));
    EXPECT_EQ(c.count(1), 1) << "取消 changes nothing";
    EXPECT_EQ(c.unsaved().steps.size(), 1u);

    c.prompts.answers = {Prompts::Answer::No};
    c.window->mnuToday()->trigger();
    EXPECT_EQ(c.count(1), 0) << "the day loaded again from its file";
    ASSERT_EQ(c.keptAside().size(), 1u) << "否 keeps the unsaved counts aside";
    // The file kept aside is still a readable journal with the one press in it, so 否 takes the
    // count off the screen without destroying it.
    auto aside = readJournal(c.keptAside()[0]);
    ASSERT_TRUE(aside);
    EXPECT_EQ(unsavedChanges(aside->entries).steps.size(), 1u);
    EXPECT_TRUE(c.window->statusText().contains(toQString(c.keptAside()[0].filename())));

    c.plus(1);
    // 是 with a save that fails: nothing is loaded.
    fs::permissions(c.dir.report(Today), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    c.prompts.answers = {Prompts::Answer::Yes};
    c.window->mnuToday()->trigger();
    EXPECT_EQ(c.asked("message").size(), 1) << "the save's failure";
    EXPECT_EQ(c.count(2), 1);
    EXPECT_TRUE(c.window->statusText().startsWith("沒有儲存：")) << c.window->statusText().toStdString();
    // Writing is allowed again, so the next 是 differs from the last one only in that its save can
    // succeed.
    fs::permissions(c.dir.report(Today), fs::perms::owner_write, fs::perm_options::add);

    c.prompts.answers = {Prompts::Answer::Yes};
    c.window->mnuToday()->trigger();
    // Index 1 here and count(2) are the same question. The load reads the day file again, so the 1
    // survives only if the save came before it.
    EXPECT_EQ(c.savedCounts()[1], 1) << "是 saves first";
    EXPECT_EQ(c.count(2), 1);
    EXPECT_TRUE(c.window->statusText().startsWith("載入完畢!"));

    // Counts just recovered are unsaved as well.
    c.plus(2);
    c.crash();
    c.restart({true});
    ASSERT_EQ(c.count(3), 1);
    c.prompts.answers = {Prompts::Answer::Cancel};
    c.window->mnuToday()->trigger();
    // The record of questions starts anew with the restart, so this 1 is the question just
    // cancelled. It is still 1 at the end, after a save has left nothing to ask about.
    EXPECT_EQ(c.asked("yesNoCancel").size(), 1);
    EXPECT_EQ(c.count(3), 1);
    EXPECT_EQ(c.window->statusText(), "沒有載入：目前的次數仍保留在程式中。");
    // Nothing unsaved: nothing asked.
    c.key(Qt::Key_S);
    c.window->mnuToday()->trigger();
    EXPECT_EQ(c.asked("yesNoCancel").size(), 1);
}

TEST(Journal, PressesWhileItFailedAreProtectedOnceItWorksAgain)
{
    Counting c(12);
    c.crash();
    fs::remove(journalPath(c.context.folder));
    // A directory under the journal's name cannot be opened for writing. It stays empty, so the
    // plain remove further down is enough to clear the way.
    fs::create_directory(journalPath(c.context.folder)); // the journal cannot be written
    c.restart({});
    ASSERT_EQ(c.asked("message").size(), 1) << "the start says so, naming the path";
    EXPECT_TRUE(c.asked("message")[0].contains(toQString(journalPath(c.context.folder))));
    c.window->mnuToday()->trigger();
    c.plus(0);
    c.plus(1);
    EXPECT_EQ(c.asked("message").size(), 1) << "said once, not again at the presses";
    EXPECT_TRUE(c.window->statusText().contains("沒有受到保護")) << c.window->statusText().toStdString();

    fs::remove(journalPath(c.context.folder));
    // The first press that can be written again. The two before it never reached the journal, so
    // they have to be brought in now: without that, recovery would give question 3 its 2 and lose
    // the 1 each of questions 1 and 2.
    c.plus(2);
    EXPECT_TRUE(c.window->statusText().contains("再次受到保護")) << c.window->statusText().toStdString();
    c.plus(2);
    const std::vector<double> expected = c.counts();
    c.crash();
    c.restart({true});
    EXPECT_EQ(c.counts(), expected) << "every press, those while the journal failed too";
}

// Both folders start with the same counts, so the first half can be refused only for the folder
// the journal belongs to, not for numbers that fail to fit. The answer 是 is at hand in both
// halves, but no question may use it.
TEST(Recovery, AJournalOfAnotherFolderOrAnotherStateOfTheDayIsKeptAsideNotOffered)
{
    Counting other(12, {9, 9, 9, 9});
    for (int i = 0; i < 5; ++i)
        other.minus(2);
    other.crash();

    Counting c(12, {9, 9, 9, 9});
    c.crash();
    fs::copy_file(journalPath(other.context.folder), journalPath(c.context.folder),
                  fs::copy_options::overwrite_existing);
    const QByteArray day = readBytes(c.dir.report(Today));
    c.restart({true});
    EXPECT_TRUE(c.asked("yesNo").isEmpty());
    ASSERT_EQ(c.asked("message").size(), 1);
    EXPECT_TRUE(c.asked("message")[0].contains("另一個程式資料夾")) << c.asked("message")[0].toStdString();
    EXPECT_EQ(c.keptAside().size(), 1u);
    EXPECT_EQ(readBytes(c.dir.report(Today)), day);

    // The same folder's journal over a day file restored from elsewhere.
    other.dir.writeDayFile(Today, {9, 9, 2, 9}, 12);
    other.restart({true});
    EXPECT_TRUE(other.asked("yesNo").isEmpty());
    ASSERT_EQ(other.asked("message").size(), 1);
    EXPECT_TRUE(other.asked("message")[0].contains("第 3 題在計數日誌裡是從 9 算起"))
        << other.asked("message")[0].toStdString();
}

TEST(Recovery, CountsThatNoDayFileTakesAreRefusedByName)
{
    Counting c(12);
    c.plus(0);
    c.crash();
    // The checksums are made anew, so the entry reads as sound and only the size of its count can
    // get it refused. The day must then stay unloaded, not be recovered in part.
    rewriteJournal(c, [](JournalEntry& e) {
        if (e.kind == JournalKind::Plus)
            e.after = 1e300;
    });
    c.restart({true});
    EXPECT_TRUE(c.asked("yesNo").isEmpty());
    ASSERT_EQ(c.asked("message").size(), 1);
    EXPECT_TRUE(c.asked("message")[0].contains("第 1 題的次數「1e+300」超出範圍"))
        << c.asked("message")[0].toStdString();
    EXPECT_TRUE(c.context.table.DayFileName.isEmpty());
}

TEST(Save, ItsMessagesNameTheDayAndWhatIsThere)
{
    Counting c(12);
    // The clock moves after the load, so the messages must take their date from the loaded day.
    // The word 今天 would be wrong here.
    c.day = QDate(1999, 10, 16); // past midnight: the loaded day is no longer today
    c.plus(0);
    fs::permissions(c.dir.report(Today), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    c.key(Qt::Key_S);
    ASSERT_EQ(c.asked("message").size(), 1);
    EXPECT_TRUE(c.asked("message")[0].contains("10-15-1999 這一天的次數仍保留在程式中"))
        << c.asked("message")[0].toStdString();
    EXPECT_FALSE(c.asked("message")[0].contains("今天"));
    EXPECT_EQ(c.window->statusText(), "沒有儲存：10-15-1999.sco 無法寫入，次數仍保留在程式中。");
    fs::permissions(c.dir.report(Today), fs::perms::owner_write, fs::perm_options::add);

    // The file gone: written again without a question.
    fs::remove(c.dir.report(Today));
    c.key(Qt::Key_S);
    EXPECT_TRUE(c.asked("yesNo").isEmpty());
    EXPECT_EQ(c.savedCounts()[0], 1);
    // A folder in the way: the failure, with no question before it.
    fs::remove(c.dir.report(Today));
    fs::create_directory(c.dir.report(Today));
    c.plus(0);
    c.key(Qt::Key_S);
    EXPECT_TRUE(c.asked("yesNo").isEmpty());
    // The second message of the test: the first came from the read-only file. The count of 2 is
    // the press already saved plus the one this failed save leaves in the program.
    EXPECT_EQ(c.asked("message").size(), 2);
    EXPECT_EQ(c.count(1), 2);
}

TEST(Save, ADayFileRewrittenInPlaceByAnotherProgramIsAskedAbout)
{
    struct Case {
        const char* name;
        QByteArray bytes; // written into the same file, same inode
        bool laterTime;
    };
    const Case cases[] = {
        {"new size", QByteArray(), false},
        {"same size, new time", QByteArray(), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counting c(12);
        c.plus(0);
        const fs::path path = c.dir.report(Today);
        QByteArray bytes = readBytes(path);
        // Repeats the last line to make the file longer. The search starts at size - 2 to step
        // over the final newline: for "a\nb\n" it finds index 1, takes the last 2 bytes and gives
        // "a\nb\nb\n".
        if (!k.laterTime)
            bytes += bytes.right(bytes.size() - bytes.lastIndexOf('\n', bytes.size() - 2) - 1);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        // O_TRUNC empties and refills the same file, so the inode stays, as asserted below. A
        // check that looked only for a replaced file would miss this change.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        if (k.laterTime) {
            // Set after the write, which would itself put a new time on the file. Five whole
            // seconds keep the difference visible even where file times are coarse; the access
            // time is kept as it was.
            const timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec + 5, before.st_mtim.tv_nsec}};
            ASSERT_EQ(::futimens(fd, times), 0);
        }
        ::close(fd);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino);

        c.prompts.choices = {false};
        c.key(Qt::Key_S);
        ASSERT_EQ(c.asked("yesNo").size(), 1);
        EXPECT_TRUE(c.asked("yesNo")[0].contains("已經被別的程式")) << c.asked("yesNo")[0].toStdString();
        EXPECT_EQ(readBytes(path), bytes);
    }
}

TEST(Chooser, TheModificationDateShowsWholeInTheChineseAndTheCLocale)
{
    TestSession s;
    s.dir.writeDayFile(Today, {}, 3);
    const fs::path path = s.dir.report(Today);
    // The longest times of day: late in the afternoon of a two-digit month.
    const timespec times[2] = {{0, UTIME_OMIT}, {QDateTime(QDate(2026, 12, 24), QTime(23, 58)).toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    for (const char* name : {"zh_TW", "C"}) {
        SCOPED_TRACE(name);
        // A QLocale made without arguments copies the current default. That default holds for the
        // whole process, so it is put back at the end of each round to keep later tests out of it.
        const QLocale before;
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        frmLoad chooser(s.context.folder);
        QListWidgetItem* item = chooser.fle()->item(0);
        ASSERT_NE(item, nullptr);
        chooser.fle()->setCurrentItem(item);
        QLabel* date = chooser.findChild<QLabel*>("labSize_2");
        ASSERT_NE(date, nullptr);
        EXPECT_TRUE(date->text().contains("11:58") || date->text().contains("23:58")) << date->text().toStdString();
        // Measured in the label's own font against the room inside its margins: a wider text would
        // be cut off. The next check keeps the label itself within the window, since a label wide
        // enough but reaching past the edge would hide the text too.
        EXPECT_LE(date->fontMetrics().horizontalAdvance(date->text()), date->contentsRect().width())
            << date->text().toStdString();
        EXPECT_LE(date->geometry().right(), chooser.width());
        QLocale::setDefault(before);
    }
}
