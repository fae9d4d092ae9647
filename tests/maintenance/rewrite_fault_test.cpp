// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults met by the editor's save over the stored files: a file-size limit
// (a write cut off as on a full disk) at every byte, a real full disk, and the
// process killed at every step of the save. Each time every stored file is
// old or new whole, the stored files never hold two different lists after a
// failed save, and once any stored file is new, Temp holds the whole backup.
// The limits and kills run in a forked child, so that the test keeps its own.
#include "core/bulk_write.h"
#include "maintenance/list_rewrite.h"
#include "maintenance/rewrite_record.h"
#include "maintenance/working_copy_edit.h"
#include "stored_files.h"
#include "support/file_size_limit.h"
#include "support/native_steps.h"
#include "support/small_disk.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Stored files of one list, the table loaded from the template, and a
// question added in the editor; `after` is what each file holds when
// rewritten whole.
struct Scene {
    TempProgramFolder dir;
    SmallDisk disk;
    QuestionTable table;
    WorkingCopy edit;
    EntryOrigins origins{};
    FolderBytes before, after;

    // Puts the program folder on a tmpfs of `kilobytes`; false where none can be mounted.
    bool onSmallDisk(int kilobytes)
    {
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (mount("tmpfs", dir.root().c_str(), "tmpfs", 0, options.c_str()) != 0)
            return false;
        disk.at = dir.root();
        for (const char* sub : {"Report", "Output", "Score", "Score1", "Temp"})
            fs::create_directory(dir.root() / sub);
        return true;
    }

    // `small` day files with one-digit counts, `large` ones with five-digit
    // counts, the template and a workbook, all of `questions` questions.
    void make(int questions, int small, int large)
    {
        dir.writeDayFile("sample.tx_", {}, questions);
        QDate day(2001, 1, 1);
        for (int d = 0; d < small + large; ++d, day = day.addDays(1))
            dir.writeDayFile(day.toString("MM-dd-yyyy") + ".sco",
                             std::vector<double>(questions, d < small ? 1.0 : 12345.0 + d));
        dir.writeBytes("Report/列印資料.xls", QByteArray(40, 'w'));
        before = folderBytes(dir.root() / "Report");

        const DayRecords records = recordsOf(dir.report("sample.tx_"));
        table.QuesCount = questions;
        for (int p = 0; p < questions; ++p) {
            table.QuesNum[p] = records[p].number;
            table.QuesText[p] = records[p].text;
            table.QuesCnt[p] = 0.0;
        }
        table.DayFileName = "sample.tx_";
        setupWorkingCopy(edit, table, origins);
        ASSERT_FALSE(appendQuestion(edit, origins, QStringLiteral("新加的問題")));
        const ListChange change{edit, keptPositions(edit, origins)};
        for (const auto& [name, old] : before) {
            if (!name.endsWith(".sco") && !name.endsWith(".tx_"))
                continue;
            auto bytes = encodeDayFile(rewrittenRecords(recordsOf(dir.report(name)), questions, change));
            ASSERT_TRUE(bytes);
            after[name] = *bytes;
        }
    }

    // Puts the old files back into Report.
    void putBackOld()
    {
        for (const auto& [name, bytes] : before)
            dir.writeBytes(fs::path("Report") / toPath(name), bytes);
    }

    // Each round of a test starts from the old files and an empty Temp, with
    // nothing a killed round left.
    void startRound()
    {
        fs::remove(rewriteRecordPath(dir.folder()));
        for (const auto& entry : fs::directory_iterator(dir.root() / "Report"))
            if (isStagedFileName(entry.path().filename().native()))
                fs::remove(entry.path());
        putBackOld();
        fs::remove_all(dir.root() / "Temp");
        fs::create_directory(dir.root() / "Temp");
    }

    Result<ListRewriteReport> save(const SaveProgress& progress = {})
    {
        // Today has no file: the table stays the template's and no day is saved.
        table.DayFileName.clear();
        return carryListChange(dir.folder(), table, ListChange{edit, keptPositions(edit, origins)},
                               QStringLiteral("10-15-1999"), progress);
    }

    qint64 largest(const FolderBytes& files) const
    {
        qint64 n = 0;
        for (const auto& [name, bytes] : files)
            if (after.count(name))
                n = std::max<qint64>(n, bytes.size());
        return n;
    }
};

// How many stored files hold the new list; fails on a file that is neither
// old nor new, or on a file that is not ours.
::testing::AssertionResult countNew(const Scene& s, int& fresh, bool stagedAllowed = false)
{
    fresh = 0;
    const FolderBytes now = folderBytes(s.dir.root() / "Report");
    for (const auto& [name, bytes] : now) {
        if (!s.before.count(name)) {
            if (stagedAllowed && isStagedFileName(toPath(name).native()))
                continue;
            return ::testing::AssertionFailure() << "a file left beside the stored ones: " << name.toStdString();
        }
        const auto newBytes = s.after.find(name);
        if (newBytes != s.after.end() && bytes == newBytes->second)
            ++fresh;
        else if (bytes != s.before.at(name))
            return ::testing::AssertionFailure() << name.toStdString() << " is neither old nor new whole";
    }
    if (now.size() < s.before.size())
        return ::testing::AssertionFailure() << "a stored file is missing";
    return ::testing::AssertionSuccess();
}

// Runs `body` in a forked child; its exit code, or 128 + the signal that ended it.
int inChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

constexpr int NoLimit = 99, Failed = 4, Saved = 0;

int saveUnderLimit(Scene& s, rlim_t limit)
{
    if (!limitFileSize(limit))
        return NoLimit;
    auto report = s.save();
    return !report ? Failed : report->problems.empty() ? Saved : 1;
}

} // namespace

// 29 stored files of 50 questions and a 51st added: the new files of the 23
// with large counts do not fit under the limit, those of the other 6 do. A
// save that goes on past the first failure leaves 6 files with 51 records and
// 23 with 50.
TEST(ListRewriteFault, AWriteThatFailsChangesNoStoredFile)
{
    Scene s;
    s.make(50, 5, 23);
    const qint64 limit = s.largest(s.before);
    ASSERT_LT(limit, s.largest(s.after));
    const int code = inChild([&] { return saveUnderLimit(s, rlim_t(limit)); });
    if (code == NoLimit)
        GTEST_SKIP() << "cannot set a file-size limit here";
    EXPECT_EQ(code, Failed) << "the save says that it failed";
    int fresh = -1;
    ASSERT_TRUE(countNew(s, fresh));
    EXPECT_EQ(fresh, 0) << "no stored file holds the new list";
    EXPECT_TRUE(latestBackup(s.dir.folder()).empty()) << "no unfinished backup is left";
}

TEST(ListRewriteFault, TheMessageNamesTheFileAndTheCause)
{
    Scene s;
    if (!s.onSmallDisk(512))
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    s.make(50, 10, 10);
    // Room for the backup and a few of the new files.
    struct statvfs vfs {};
    ASSERT_EQ(statvfs(s.dir.root().c_str(), &vfs), 0);
    const qint64 pages = qint64(s.before.size()) + 4;
    const qint64 filler = (qint64(vfs.f_bavail) - pages) * qint64(vfs.f_frsize);
    ASSERT_GT(filler, 0);
    s.dir.writeBytes("filler", QByteArray(filler, 'x'));

    auto report = s.save();
    ASSERT_FALSE(report);
    EXPECT_TRUE(report.error().contains("沒有改寫任何檔案")) << report.error().toStdString();
    EXPECT_TRUE(report.error().contains("磁碟已滿")) << report.error().toStdString();
    EXPECT_TRUE(report.error().contains(".sco 無法改寫")) << report.error().toStdString();
    int fresh = -1;
    ASSERT_TRUE(countNew(s, fresh));
    EXPECT_EQ(fresh, 0);
    EXPECT_TRUE(latestBackup(s.dir.folder()).empty()) << "no unfinished backup is left";

    // With room again the same save goes through.
    fs::remove(s.dir.root() / "filler");
    report = s.save();
    ASSERT_TRUE(report) << report.error().toStdString();
    ASSERT_TRUE(countNew(s, fresh));
    EXPECT_EQ(fresh, int(s.after.size()));
}

TEST(ListRewriteFault, AFileSizeLimitAtEveryByteLeavesAllOldOrAllNew)
{
    Scene s;
    s.make(3, 1, 1);
    // Every byte of the stored files, then room for the commit record too.
    std::vector<qint64> limits;
    for (qint64 limit = 0; limit <= std::max(s.largest(s.after), qint64(40)); ++limit)
        limits.push_back(limit);
    const qint64 top = 1 << 16;
    limits.push_back(top);
    for (const qint64 limit : limits) {
        SCOPED_TRACE(limit);
        s.startRound();
        const int code = inChild([&] { return saveUnderLimit(s, rlim_t(limit)); });
        if (code == NoLimit)
            GTEST_SKIP() << "cannot set a file-size limit here";
        ASSERT_TRUE(code == Saved || code == Failed) << "exit " << code;
        int fresh = -1;
        ASSERT_TRUE(countNew(s, fresh));
        EXPECT_EQ(fresh, code == Saved ? int(s.after.size()) : 0);
        if (code == Saved) {
            EXPECT_TRUE(sameFiles(folderBytes(latestBackup(s.dir.folder())), s.before));
        }
        if (limit == top) {
            EXPECT_EQ(code, Saved) << "every file and the record fit under the last limit";
        }
    }
}

// Killed at every step of the save, then started again: every stored file
// holds the old list or every one the new (the start finishes the renames
// that a commit record lists), and whenever any is new the backup is whole.
TEST(ListRewriteFault, KilledAtAnyStepTheNextStartLeavesAllOldOrAllNew)
{
    Scene s;
    s.make(3, 2, 2);
    int steps = 0;
    {
        // A dry run in a child counts the steps.
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        inChild([&] {
            int total = 0;
            auto report = s.save([&](int, int t) { total = t; });
            (void)!write(pipeFds[1], &total, sizeof total);
            return report ? 0 : 1;
        });
        ASSERT_EQ(read(pipeFds[0], &steps, sizeof steps), ssize_t(sizeof steps));
        close(pipeFds[0]);
        close(pipeFds[1]);
    }
    ASSERT_GT(steps, 5);
    for (int at = 1; at <= steps; ++at) {
        SCOPED_TRACE(at);
        s.startRound();
        const int code = inChild([&] {
            auto report = s.save([&](int done, int) {
                if (done == at)
                    raise(SIGKILL);
            });
            return report ? 0 : 1;
        });
        ASSERT_EQ(code, 128 + SIGKILL);
        const RewriteFinish finish = finishInterruptedRewrite(s.dir.folder());
        EXPECT_FALSE(finish.blocked) << finish.message.toStdString();
        int fresh = -1;
        ASSERT_TRUE(countNew(s, fresh, true));
        EXPECT_TRUE(fresh == 0 || fresh == int(s.after.size())) << fresh << " of " << s.after.size() << " new";
        if (fresh > 0) {
            EXPECT_TRUE(sameFiles(folderBytes(latestBackup(s.dir.folder())), s.before))
                << "a stored file changed before the backup was whole";
        }
    }
    // The next save clears what a killed one left beside the stored files.
    s.startRound();
    ASSERT_TRUE(s.save());
    int fresh = -1;
    EXPECT_TRUE(countNew(s, fresh));
    EXPECT_EQ(fresh, int(s.after.size()));
}

// Real kills in the rename phase of a save of a few thousand files, at a
// spread of renames: the next start finishes the rewrite, says so, and the
// backup holds the whole old set.
TEST(ListRewriteFault, KilledDuringTheRenamesTheNextStartFinishesTheRewrite)
{
    Scene s;
    // On a tmpfs where one can be mounted: the flushes of a busy shared disk
    // would take most of the time, and the renames are what this is about.
    s.onSmallDisk(64 * 1024);
    s.make(35, 1500, 0);
    const int files = int(s.after.size());
    for (const int k : {1, 2, files / 3, files - 1, files}) {
        SCOPED_TRACE(k);
        s.startRound();
        const int code = inChild([&] {
            NativeSteps watch;
            watch.failAt(NativeStep::Replace, k, 0, s.dir.root() / "Report", [] { raise(SIGKILL); });
            return s.save() ? 0 : 1;
        });
        ASSERT_EQ(code, 128 + SIGKILL);
        const RewriteFinish finish = finishInterruptedRewrite(s.dir.folder());
        ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
        EXPECT_EQ(finish.finished, files - k + 1);
        EXPECT_TRUE(finish.message.startsWith(
            QStringLiteral("上次修改問題清單時程式中斷，已完成 %1 個檔案的改寫").arg(files - k + 1)))
            << finish.message.toStdString();
        int fresh = -1;
        ASSERT_TRUE(countNew(s, fresh));
        EXPECT_EQ(fresh, files) << "no staged file is left and every stored file is new";
        EXPECT_TRUE(sameFiles(folderBytes(latestBackup(s.dir.folder())), s.before));
        EXPECT_FALSE(fs::exists(rewriteRecordPath(s.dir.folder())));
    }
}

// Killed at random times during a save of a few thousand files: after the
// next start every stored file holds the old list or every one the new, and
// when they hold the new one the backup holds the whole old set.
TEST(ListRewriteFault, KilledAtRandomTimesTheNextStartLeavesAllOldOrAllNew)
{
    Scene s;
    s.onSmallDisk(64 * 1024);
    s.make(35, 1500, 0);
    s.startRound();
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(inChild([&] { return s.save() ? 0 : 1; }), 0);
    const qint64 saveUs = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
    std::mt19937 random(20261224);
    for (int round = 0; round < 6; ++round) {
        s.startRound();
        const qint64 at = std::uniform_int_distribution<qint64>(0, saveUs)(random);
        SCOPED_TRACE(at);
        const pid_t pid = fork();
        if (pid == 0)
            _exit(s.save() ? 0 : 1);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const RewriteFinish finish = finishInterruptedRewrite(s.dir.folder());
        ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
        int fresh = -1;
        ASSERT_TRUE(countNew(s, fresh, true));
        EXPECT_TRUE(fresh == 0 || fresh == int(s.after.size())) << fresh << " of " << s.after.size() << " new";
        if (fresh > 0) {
            EXPECT_TRUE(sameFiles(folderBytes(latestBackup(s.dir.folder())), s.before));
        }
    }
}

// Killed while the backup is written: the earlier backup stays whole, and
// the next save makes a whole one of its own.
TEST(ListRewriteFault, KilledDuringTheBackupTheEarlierBackupSurvives)
{
    Scene s;
    s.make(3, 20, 0);
    s.startRound();
    ASSERT_TRUE(s.save());
    const fs::path earlier = latestBackup(s.dir.folder());
    const FolderBytes earlierBytes = folderBytes(earlier);
    s.putBackOld();
    for (const int k : {1, 10, 22}) {
        SCOPED_TRACE(k);
        const int code = inChild([&] {
            NativeSteps watch;
            watch.failAt(NativeStep::Create, k, 0, s.dir.root() / "Temp", [] { raise(SIGKILL); });
            return s.save() ? 0 : 1;
        });
        ASSERT_EQ(code, 128 + SIGKILL);
        EXPECT_EQ(latestBackup(s.dir.folder()), earlier);
        EXPECT_TRUE(sameFiles(folderBytes(earlier), earlierBytes));
        int fresh = -1;
        ASSERT_TRUE(countNew(s, fresh, true));
        EXPECT_EQ(fresh, 0);
    }
    ASSERT_TRUE(s.save());
    EXPECT_NE(latestBackup(s.dir.folder()), earlier);
    EXPECT_TRUE(sameFiles(folderBytes(latestBackup(s.dir.folder())), s.before));
    EXPECT_TRUE(sameFiles(folderBytes(earlier), earlierBytes));
    int hidden = 0;
    for (const auto& entry : fs::directory_iterator(s.dir.root() / "Temp"))
        hidden += entry.path().filename().native().front() == '.';
    EXPECT_EQ(hidden, 0) << "the half backup of a killed save is removed";
}

// A save stopped after its record and first rename, a waiting stored file
// then changed by another program, and the finishing killed at each of its
// steps: the finishing after that ends with every stored file new, the
// change kept whole in Temp, and nothing half made left.
TEST(ListRewriteFault, KilledAtAnyStepOfTheFinishingTheChangeSurvives)
{
    Scene s;
    s.make(3, 2, 2);
    const QString changedName = QStringLiteral("01-03-2001.sco");
    const QByteArray changed = s.before.at(changedName) + "\"4\",\"another program's\",9\r\n";
    const auto keptCopies = [&] {
        int found = 0;
        const std::string prefix = toPath(KeptChangedPrefix).native();
        for (const auto& entry : fs::directory_iterator(s.dir.root() / "Temp")) {
            const std::string name = entry.path().filename().native();
            EXPECT_FALSE(name.starts_with("." + prefix)) << "a half kept folder is left: " << name;
            if (name.starts_with(prefix))
                found += readBytes(entry.path() / toPath(changedName)) == changed;
        }
        return found;
    };
    const NativeStep kinds[] = {NativeStep::Create,      NativeStep::Write,   NativeStep::FlushData,
                                NativeStep::FlushFolder, NativeStep::Replace, NativeStep::Remove};
    int rounds = 0;
    for (const NativeStep kind : kinds) {
        for (int n = 1; n < 30; ++n) {
            SCOPED_TRACE(testing::Message() << "step kind " << int(kind) << ", number " << n);
            s.startRound();
            {
                NativeSteps stop;
                stop.failAt(NativeStep::Replace, 2, EIO, s.dir.root() / "Report");
                ASSERT_FALSE(s.save());
            }
            s.dir.writeBytes(fs::path("Report") / toPath(changedName), changed);
            const int code = inChild([&] {
                NativeSteps watch;
                watch.failAt(kind, n, 0, {}, [] { raise(SIGKILL); });
                return finishInterruptedRewrite(s.dir.folder()).blocked ? 1 : 0;
            });
            if (code == 0)
                break; // fewer steps of this kind
            ASSERT_EQ(code, 128 + SIGKILL);
            ++rounds;
            const RewriteFinish finish = finishInterruptedRewrite(s.dir.folder());
            ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
            int fresh = -1;
            ASSERT_TRUE(countNew(s, fresh));
            EXPECT_EQ(fresh, int(s.after.size()));
            EXPECT_GE(keptCopies(), 1) << "the other program's change is kept";
            EXPECT_FALSE(fs::exists(rewriteRecordPath(s.dir.folder())));
        }
    }
    EXPECT_GT(rounds, 8);
}
