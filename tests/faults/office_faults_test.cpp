// The daily log export ("匯入Excel") when the office fails it: no office
// installed, or the office killed in the middle of an export. The program
// goes on with its counts, and the daily log workbook on disk is the old one
// or the new one, whole; the next export works again.
#include "app/wiring.h"
#include "fault_fixture.h"
#include "support/test_data.h"
#include "tally/daily_log_command.h"
#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sched.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

const QString Today = QStringLiteral("10-15-1999");

void copySupplied(TallyDay& t, const char* name, const char* as = nullptr)
{
    fs::copy_file(installationReport() / toPath(QString::fromUtf8(name)),
                  t.dir.report(QString::fromUtf8(as ? as : name)), fs::copy_options::overwrite_existing);
}

// The offices this test program started (soffice and the launcher in front
// of it), found among its own descendants so that no other office is hit.
std::vector<pid_t> ownOffices()
{
    std::map<pid_t, pid_t> parent;
    std::map<pid_t, QString> command;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() < 2)
            continue;
        parent[pid] = pid_t(rest[1].toInt());
        command[pid] = QString::fromUtf8(line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1));
    }
    std::vector<pid_t> found;
    for (const auto& [pid, ppid] : parent) {
        bool ours = false;
        for (pid_t p = ppid; p > 1 && !ours; p = parent.count(p) ? parent[p] : 0)
            ours = p == getpid();
        if (ours && (command[pid].startsWith("soffice") || command[pid] == "oosplash"))
            found.push_back(pid);
    }
    return found;
}

int killOwnOffices()
{
    const auto pids = ownOffices();
    for (pid_t pid : pids)
        ::kill(pid, SIGKILL);
    return int(pids.size());
}

// The sheet names of a workbook and C3 of today's sheet, read by an
// independent reader; nothing when it cannot read the file as a workbook.
struct Workbook {
    QStringList names;
    QJsonValue todayC3;
};

std::optional<Workbook> readWorkbook(const fs::path& path)
{
    const char* script = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
names = [s.name for s in book.sheets()]
c3 = None
if sys.argv[2] in names:
    s = book.sheet_by_name(sys.argv[2])
    if s.nrows > 2 and s.ncols > 2:
        c3 = s.cell_value(2, 2)
print(json.dumps({"names": names, "c3": c3}))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), toQString(path), Today});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    Workbook w;
    for (const QJsonValue& n : o.value("names").toArray())
        w.names << n.toString();
    w.todayC3 = o.value("c3");
    return w;
}

bool officeAvailable()
{
    return !findSoffice().isEmpty() && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// An office that is killed when the export reaches a chosen call; every
// call is passed on to the real office.
class KilledOffice final : public Application {
public:
    enum class At { FirstCellWrite, WhileSaving };

    // `killed` counts the offices killed; it outlives this office, which
    // the export destroys when it ends.
    KilledOffice(std::unique_ptr<Application> inner, At at, fs::path watched, std::atomic<int>& killed)
        : inner_(std::move(inner)), at_(at), watched_(std::move(watched)), killed_(killed)
    {
    }
    ~KilledOffice() override
    {
        if (killer_.joinable())
            killer_.join();
    }
    void setVisible(bool v) override { inner_->setVisible(v); }
    void openWorkbook(const fs::path& p) override { inner_->openWorkbook(p); }
    void newWorkbook(int n) override { inner_->newWorkbook(n); }
    int workbookCount() const override { return inner_->workbookCount(); }
    void saveWorkbookAs(int index, const fs::path& path) override
    {
        if (at_ == At::WhileSaving && !killer_.joinable()) {
            // Kill as soon as the save's new file shows beside the old one,
            // that is while the office writes it.
            const auto before = snapshot(watched_);
            killer_ = std::thread([this, before] {
                for (int i = 0; i < 5000; ++i) {
                    if (snapshot(watched_).size() > before.size())
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                killed_ += killOwnOffices();
            });
        }
        inner_->saveWorkbookAs(index, path);
    }
    void closeAll() override { inner_->closeAll(); }
    void quit() override
    {
        if (killer_.joinable())
            killer_.join();
        inner_->quit();
    }
    int sheetCount() override { return inner_->sheetCount(); }
    QString sheetName(int i) override { return inner_->sheetName(i); }
    std::unique_ptr<Worksheet> worksheet(const QString& name) override { return inner_->worksheet(name); }
    std::unique_ptr<Worksheet> worksheet(int i) override { return inner_->worksheet(i); }
    std::unique_ptr<Worksheet> activeSheet() override { return inner_->activeSheet(); }
    std::unique_ptr<Worksheet> addWorksheet() override { return inner_->addWorksheet(); }
    std::unique_ptr<Range> range(const QString& address) override
    {
        if (at_ == At::FirstCellWrite && killed_ == 0)
            killed_ += killOwnOffices();
        return inner_->range(address);
    }

private:
    std::unique_ptr<Application> inner_;
    At at_;
    fs::path watched_;
    std::thread killer_;
    std::atomic<int>& killed_;
};

// An export that waits on the office for longer than any export takes
// (an office dialog nobody answers) has its office killed, so that the test
// fails with a reason instead of hanging.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
                  fired_ = true;
                  killOwnOffices();
              }
          })
    {
    }
    ~Watchdog() { stop(); }
    // True when it had to kill the office.
    bool stop()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

constexpr int ExportSeconds = 60;

QString listing(const fs::path& folder)
{
    QStringList names;
    for (const auto& [name, bytes] : snapshot(folder))
        names << toQString(name);
    return names.join(QStringLiteral(", "));
}

// What the operator can see after a failed export: the window and its
// counts are there, nothing else changed.
void expectTheDayUntouched(const TallyDay& t, const QStringList& boxes)
{
    EXPECT_TRUE(t.window.isVisible());
    EXPECT_TRUE(t.window.Command(7)->isEnabled());
    EXPECT_EQ(t.countsInMemory(), TallyDay::expectedCounts());
    EXPECT_EQ(t.countBoxes(), boxes);
}

} // namespace

// Without an office nothing is written, and the message says what is
// missing.
class NoOffice : public testing::Test {
protected:
    void SetUp() override
    {
        t.context.office = libreOfficeFactory();
        wireWindows(t.window);
        copySupplied(t, "sample.xls");
        copySupplied(t, "列印資料.xls");
        t.loadAndCount();
        boxes = t.countBoxes();
        before = snapshot(t.dir.root());
    }
    void expectAClearMessageAndNothingWritten(const QStringList& messages)
    {
        ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
        EXPECT_TRUE(messages[0].contains("LibreOffice")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains("沒有寫入")) << messages[0].toStdString();
        EXPECT_EQ(snapshot(t.dir.root()), before) << "nothing written";
    }

    TallyDay t;
    QStringList boxes;
    FileSnapshot before;
};

// As on a machine without an office: its folder is hidden in a private
// mount namespace of a forked copy of the test program.
TEST_F(NoOffice, OfficeFolderHidden)
{
    const auto seen = inChild([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", "/usr/lib/libreoffice", "tmpfs", 0, "size=16k") != 0)
            return QByteArray("no private mount namespace");
        qunsetenv("MORROWBY_SOFFICE");
        if (!findSoffice().isEmpty())
            return QByteArray("an office outside /usr/lib/libreoffice");
        t.click(t.window.Command(7));
        QStringList seen{t.window.isVisible() ? "visible" : "gone", t.countBoxes().join(' ')};
        seen << t.prompts.messages().mid(int(t.prompts.messages().size()) - 1);
        return seen.join(QStringLiteral("\n---\n")).toUtf8();
    });
    ASSERT_TRUE(seen) << "the forked copy did not end normally";
    const QStringList parts = QString::fromUtf8(*seen).split(QStringLiteral("\n---\n"));
    if (parts.size() == 1)
        GTEST_SKIP() << "cannot hide the office here: " << seen->constData();
    ASSERT_GE(parts.size(), 2);
    EXPECT_EQ(parts[0], "visible");
    EXPECT_EQ(parts[1], boxes.join(' ')) << "the rows kept their counts";
    expectAClearMessageAndNothingWritten(parts.mid(2));
}

// The program's own way to name the office, pointing at no program.
TEST_F(NoOffice, NamedOfficeMissing)
{
    const QByteArray old = qgetenv("MORROWBY_SOFFICE");
    qputenv("MORROWBY_SOFFICE", toQString(t.dir.root() / "no-office" / "soffice").toUtf8());
    t.click(t.window.Command(7));
    if (old.isEmpty())
        qunsetenv("MORROWBY_SOFFICE");
    else
        qputenv("MORROWBY_SOFFICE", old);
    expectTheDayUntouched(t, boxes);
    EXPECT_TRUE(ownOffices().empty()) << "no office was started";
    expectAClearMessageAndNothingWritten(t.prompts.messages().mid(int(t.prompts.messages().size()) - 1));
}

struct KillPoint {
    const char* name;
    // The log the day starts with: the supplied one (ten sheets, so the
    // export archives it first) or a log of one day.
    bool suppliedLog;
    std::optional<KilledOffice::At> at; // empty: at the archive notice
};

// One day exported with its office killed at a point; afterwards the
// checks of what the operator is left with.
struct KilledExport {
    TallyDay t;
    QStringList boxes;
    fs::path log = t.dir.report(DailyLogFileName);
    QByteArray old;
    std::optional<Workbook> oldBook;

    void run(const KillPoint& point)
    {
        copySupplied(t, "sample.xls");
        copySupplied(t, point.suppliedLog ? "列印資料.xls" : "sample.xls", "列印資料.xls");
        t.loadAndCount();
        boxes = t.countBoxes();
        old = readBytes(log);
        oldBook = readWorkbook(log);
        ASSERT_TRUE(oldBook) << "python3-xlrd reads the log";

        std::atomic<int> killed{0};
        t.window.openers.dailyLog = [&] { runDailyLog(t.context); };
        if (point.at) {
            t.context.office = [&]() -> std::unique_ptr<Application> {
                return std::make_unique<KilledOffice>(startLibreOffice(), *point.at, t.dir.root() / "Report", killed);
            };
        } else {
            t.context.office = libreOfficeFactory();
            t.prompts.onMessage = [&](const QString& text) {
                if (text == DailyLogArchiveNotice)
                    killed += killOwnOffices();
            };
        }
        {
            Watchdog watchdog(ExportSeconds);
            t.click(t.window.Command(7));
            EXPECT_FALSE(watchdog.stop()) << "the export waited on its office for " << ExportSeconds << " s";
        }
        t.prompts.onMessage = {};
        t.context.office = libreOfficeFactory(); // `killed` ends with this call
        EXPECT_GT(killed.load(), 0) << "an office was killed during the export";
    }

    void expectTheOldLogOrTheNewOneWhole()
    {
        expectTheDayUntouched(t, boxes);
        EXPECT_FALSE(t.prompts.messages().isEmpty()) << "the export ended with a message";
        if (readBytes(log) != old) {
            const auto book = readWorkbook(log);
            ASSERT_TRUE(book) << "a log that is neither the old one nor a whole workbook";
            EXPECT_TRUE(book->names.contains(Today));
            EXPECT_EQ(book->todayC3.toDouble(), 4.0);
        }
        for (const auto& [name, bytes] : snapshot(t.dir.root() / "Output")) {
            const auto archived = readWorkbook(t.dir.root() / "Output" / name);
            ASSERT_TRUE(archived) << "a cut-off archive " << name;
            EXPECT_EQ(archived->names, oldBook->names) << "the archive is the old log";
        }
        EXPECT_TRUE(ownOffices().empty()) << "no office outlives its export";
    }
};

class OfficeKilled : public testing::TestWithParam<KillPoint> {};

TEST_P(OfficeKilled, TheOldLogOrTheNewOneWhole)
{
    if (!officeAvailable())
        GTEST_SKIP() << "needs LibreOffice and a display (run under xvfb-run)";
    KilledExport e;
    e.run(GetParam());
    e.expectTheOldLogOrTheNewOneWhole();
}

// What a killed office leaves in the report folder (its lock file and its
// temporary file) does not stop the next export.
TEST(OfficeKilledOnce, TheNextExportWritesTheDay)
{
    if (!officeAvailable())
        GTEST_SKIP() << "needs LibreOffice and a display (run under xvfb-run)";
    KilledExport e;
    e.run({"WhileSaving", false, KilledOffice::At::WhileSaving});
    e.t.context.office = libreOfficeFactory();
    {
        Watchdog watchdog(ExportSeconds);
        e.t.click(e.t.window.Command(7));
        EXPECT_FALSE(watchdog.stop()) << "the next export waited on its office for " << ExportSeconds
                                      << " s; Report holds: " << listing(e.t.dir.root() / "Report").toStdString();
    }
    EXPECT_EQ(e.t.prompts.messages().last(), DoneMessage) << e.t.prompts.messages().join('\n').toStdString();
    const auto book = readWorkbook(e.log);
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->names.contains(Today)) << book->names.join(',').toStdString();
    EXPECT_EQ(book->todayC3.toDouble(), 4.0);
    EXPECT_TRUE(ownOffices().empty()) << "no office outlives its export";
}

INSTANTIATE_TEST_SUITE_P(
    DailyLog, OfficeKilled,
    testing::Values(KillPoint{"AtTheArchiveNotice", true, std::nullopt},
                    KillPoint{"WhileWritingCells", false, KilledOffice::At::FirstCellWrite},
                    KillPoint{"WhileSaving", false, KilledOffice::At::WhileSaving}),
    [](const testing::TestParamInfo<KillPoint>& info) { return info.param.name; });
