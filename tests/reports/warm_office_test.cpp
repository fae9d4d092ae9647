// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The office kept ready between exports, on a real LibreOffice: it gets
// ready in the background at low priority, serves one export after another
// with no workbook and no lock left between them, refuses a read-only log
// before writing anything and stays, is replaced when killed, ends by
// itself when no export comes, and is not waited for when the program ends
// while it gets ready.
#include "office_fixture.h"
#include "reports/daily_log_export.h"
#include "reports/export_steps.h"
#include "reports/stale_lock.h"
#include "support/program_folder_fixture.h"
#include "support/test_data.h"
#include "xls_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace morrowby {
namespace {

bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return pid > 0 && stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
}

// The nice value of a process (field 19 of /proc/<pid>/stat).
int niceOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -100;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(16).toInt();
}

bool within(int ms, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return done();
}

class WarmOfficeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MORROWBY_NEEDS_DISPLAY();
        for (const char* name : {"sample.xls", "列印資料.xls"})
            fs::copy_file(test::installationReport() / toPath(QString::fromUtf8(name)),
                          dir.report(QString::fromUtf8(name)));
    }
    DailyLogOutcome run(WarmOffice& office, const QString& today)
    {
        prompts = {};
        return exportDailyLog(test::tableOf({1, 2, 3}), dir.folder(), today, prompts,
                              [&office] { return office.lease(); });
    }
    fs::path log() const { return dir.report(DailyLogFileName); }

    test::TempProgramFolder dir;
    ScriptedPrompts prompts;
};

TEST_F(WarmOfficeTest, ServesExportAfterExportAndIsReplacedWhenKilled)
{
    auto office = makeWarmOffice();
    ASSERT_NE(office, nullptr);
    office->prepare();
    const qint64 first = office->processId();
    ASSERT_GT(first, 0) << "prepare() starts the office at once";
    EXPECT_GE(niceOf(first), 10) << "the office gets ready at low priority";

    EXPECT_EQ(run(*office, "10-15-1999").taken, DailyLogCase::Archive) << prompts.messages().join(u'\n').toStdString();
    EXPECT_EQ(run(*office, "10-15-1999").taken, DailyLogCase::Update);
    EXPECT_EQ(prompts.messages(), QStringList{DoneMessage});
    EXPECT_EQ(office->processId(), first) << "the same office served both";
    EXPECT_TRUE(running(first));
    EXPECT_FALSE(fs::exists(lockFileOf(log()))) << "the log was closed at the export's end";
    EXPECT_EQ(test::readXls(log()).names(), QStringList{"10-15-1999"});

    { // refused before anything is written; the office stays
        const QByteArray before = test::readBytes(log());
        fs::permissions(log(), fs::perms::owner_read);
        EXPECT_EQ(run(*office, "10-16-1999").taken, DailyLogCase::None);
        EXPECT_TRUE(prompts.messages().join(u'\n').contains(QStringLiteral("唯讀")))
            << prompts.messages().join(u'\n').toStdString();
        fs::permissions(log(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(test::readBytes(log()), before);
        EXPECT_EQ(office->processId(), first);
    }

    // Killed between two exports: the next one gets a fresh office.
    ::kill(-pid_t(first), SIGKILL);
    ASSERT_TRUE(within(10000, [&] { return !running(first); }));
    EXPECT_EQ(run(*office, "10-16-1999").taken, DailyLogCase::Add) << prompts.messages().join(u'\n').toStdString();
    const qint64 second = office->processId();
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(fs::exists(lockFileOf(log())));
    EXPECT_EQ(test::readXls(log()).names(), (QStringList{"10-16-1999", "10-15-1999"}));

    office.reset();
    EXPECT_TRUE(within(10000, [&] { return !running(second); })) << "the office ends with its keeper";
}

TEST_F(WarmOfficeTest, EndsByItselfWhenNoExportComes)
{
    auto office = makeWarmOffice({}, 500);
    office->prepare();
    const qint64 pid = office->processId();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(within(30000, [&] { return office->processId() == 0; })) << "the idle office was not ended";
    EXPECT_TRUE(within(10000, [&] { return !running(pid); }));

    // Ended while it still gets ready (the program closed at once): not
    // waited for.
    office->prepare();
    const qint64 starting = office->processId();
    ASSERT_GT(starting, 0);
    QElapsedTimer ending;
    ending.start();
    office.reset();
    EXPECT_LT(ending.elapsed(), 5000);
    EXPECT_TRUE(within(10000, [&] { return !running(starting); }));
}

} // namespace
} // namespace morrowby
