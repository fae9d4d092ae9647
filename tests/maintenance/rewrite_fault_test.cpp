// A rewrite on a full disk: the file size limit makes writes beyond it fail
// as a full disk would, in a child process so that the test keeps its own.
#include "maintenance/list_rewrite.h"
#include "maintenance/working_copy_edit.h"
#include "stored_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(ListRewriteFault, OnAFullDiskEveryFileIsOldOrNewWhole)
{
    TempProgramFolder dir;
    // Files of different sizes: small counts in one, five-digit ones in another.
    dir.writeDayFile("sample.tx_", {}, 12);
    dir.writeDayFile("10-13-1999.sco", std::vector<double>(12, 1.0));
    dir.writeDayFile("10-14-1999.sco", std::vector<double>(12, 12345.0));
    const FolderBytes before = folderBytes(dir.root() / "Report");

    QuestionTable table;
    const DayRecords records = recordsOf(dir.report("10-13-1999.sco"));
    table.QuesCount = 12;
    for (int p = 0; p < 12; ++p) {
        table.QuesNum[p] = records[p].number;
        table.QuesText[p] = records[p].text;
        table.QuesCnt[p] = records[p].count;
    }
    table.DayFileName = "10-13-1999.sco";
    WorkingCopy edit;
    EntryOrigins origins{};
    setupWorkingCopy(edit, table, origins);
    ASSERT_FALSE(appendQuestion(edit, origins, QStringLiteral("第十三個問題")));

    // What each file holds when rewritten whole.
    FolderBytes after;
    const ListChange change{edit, keptPositions(edit, origins)};
    for (const auto& [name, old] : before) {
        auto bytes = encodeDayFile(rewrittenRecords(recordsOf(dir.report(name)), 12, change));
        ASSERT_TRUE(bytes);
        after[name] = *bytes;
    }
    // Room for every old file (the backup) and the small new ones, not for
    // the largest new one.
    const qint64 largestOld = before.at("10-14-1999.sco").size();
    const qint64 limit = largestOld + 4;
    ASSERT_LT(limit, after.at("10-14-1999.sco").size());
    ASSERT_LE(after.at("10-13-1999.sco").size(), limit);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
            _exit(3);
        auto report = carryListChange(dir.folder(), table, change, QStringLiteral("10-15-1999"));
        _exit(!report ? 4 : report->problems.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "the file size limit cannot be set here";
    if (WEXITSTATUS(status) == 0)
        GTEST_SKIP() << "the file size limit did not stop a write here (the file system ignores it)";
    ASSERT_EQ(WEXITSTATUS(status), 1) << "the save should report the file it could not write";

    const FolderBytes now = folderBytes(dir.root() / "Report");
    ASSERT_EQ(now.size(), before.size()) << "no half-written file is left beside the stored ones";
    for (const auto& [name, bytes] : now) {
        EXPECT_TRUE(bytes == before.at(name) || bytes == after.at(name)) << name.toStdString() << " is neither old nor new";
    }
    EXPECT_EQ(now.at("10-14-1999.sco"), before.at("10-14-1999.sco"));
    EXPECT_EQ(now.at("10-13-1999.sco"), after.at("10-13-1999.sco"));
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Temp"), before));
}
