// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two runs on one program folder: the second is refused with the holder
// named, a lock of a run that died is taken over, and two folders do not
// meet. The other run is a forked copy of this test program holding the lock.
#include "app/instance_lock.h"
#include "support/temp_program_folder.h"

#include <QSysInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// A forked run that takes the lock of `folder`, says so through a pipe and
// then waits until it is killed.
struct OtherRun {
    pid_t pid = -1;

    explicit OtherRun(const ProgramFolder& folder)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const InstanceLock held = lockProgramFolder(folder);
            const char ok = held.lock ? 'y' : 'n';
            (void)!write(fds[1], &ok, 1);
            while (true)
                pause();
        }
        close(fds[1]);
        char ok = 0;
        if (read(fds[0], &ok, 1) != 1 || ok != 'y')
            pid = -1;
        close(fds[0]);
    }
    void kill()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    ~OtherRun() { kill(); }
};

} // namespace

TEST(InstanceLock, ASecondRunOnTheSameFolderIsRefusedWithTheHolderNamed)
{
    TempProgramFolder dir, otherDir;
    OtherRun other(dir.folder());
    ASSERT_GT(other.pid, 0) << "the other run took the lock";

    const InstanceLock second = lockProgramFolder(dir.folder());
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.refusal.contains(QString::number(other.pid))) << second.refusal.toStdString();
    EXPECT_TRUE(second.refusal.contains(QSysInfo::machineHostName())) << second.refusal.toStdString();
    EXPECT_TRUE(second.refusal.contains("另一個 Morrowby")) << second.refusal.toStdString();

    // Another program folder is another tally.
    const InstanceLock elsewhere = lockProgramFolder(otherDir.folder());
    EXPECT_TRUE(elsewhere.lock);
    EXPECT_TRUE(elsewhere.refusal.isEmpty());

    // The holder dies without removing its lock: the next run takes it over.
    other.kill();
    ASSERT_TRUE(fs::exists(dir.root() / toPath(InstanceLockName)));
    const InstanceLock next = lockProgramFolder(dir.folder());
    EXPECT_TRUE(next.lock) << next.refusal.toStdString();
    EXPECT_TRUE(next.refusal.isEmpty());
}

// What stands at the lock's name and is no lock: a folder, a link (also a
// dangling one), a folder where nothing can be made. None of them is
// "another Morrowby"; each is named with what to remove.
TEST(InstanceLock, ALockPathThatIsNoLockIsNamedAndNotTakenForAnotherRun)
{
    struct Case {
        const char* name;
        std::function<fs::path(const TempProgramFolder&)> make; // the program folder
        const char* said;
    };
    const Case cases[] = {
        {"a folder",
         [](const TempProgramFolder& d) {
             fs::create_directory(d.root() / toPath(InstanceLockName));
             return d.root();
         },
         "資料夾"},
        {"a dangling link",
         [](const TempProgramFolder& d) {
             fs::create_symlink(d.root() / "nowhere", d.root() / toPath(InstanceLockName));
             return d.root();
         },
         "連結"},
        {"a folder that cannot be written", [](const TempProgramFolder& d) { return d.root() / "not-there"; },
         "無法建立鎖定檔"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder dir;
        const ProgramFolder folder{c.make(dir)};
        const InstanceLock held = lockProgramFolder(folder);
        EXPECT_FALSE(held.lock);
        EXPECT_TRUE(held.refusal.isEmpty()) << held.refusal.toStdString();
        EXPECT_TRUE(held.problem.contains(QString::fromUtf8(c.said))) << held.problem.toStdString();
        EXPECT_TRUE(held.problem.contains(toQString(folder.root / toPath(InstanceLockName))))
            << held.problem.toStdString();
        EXPECT_FALSE(held.problem.contains("另一個 Morrowby"));
        EXPECT_TRUE(unlockedStartQuestion(held).contains("按「確定」不上鎖照常啟動"));
    }
}
