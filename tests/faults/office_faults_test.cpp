// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The daily log export ("匯入Excel") when the office fails it: no office
// installed, or the office killed in the middle of an export. The program
// goes on with its counts, and the daily log workbook on disk is the old one
// or the new one, whole; the next export works again.
#include "app/wiring.h"
#include "fault_fixture.h"
#include "support/test_data.h"
#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"
#include "reports/stale_lock.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTimer>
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

// One process as /proc shows it: its id, its name, and the fields after the
// name (state, parent, process group, ...).
struct ProcessStat {
    pid_t pid = 0;
    QByteArray name;
    QList<QByteArray> fields;
};

std::vector<ProcessStat> processStats()
{
    std::vector<ProcessStat> out;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        out.push_back({pid, line.mid(open + 1, close - open - 1), line.mid(close + 2).split(' ')});
    }
    return out;
}

// The offices this test program started (soffice and the launcher in front
// of it), found among its own descendants so that no other office is hit.
std::vector<pid_t> ownOffices()
{
    std::map<pid_t, pid_t> parent;
    std::map<pid_t, QString> command;
    for (const ProcessStat& p : processStats()) {
        if (p.fields.size() < 2)
            continue;
        parent[p.pid] = pid_t(p.fields[1].toInt());
        command[p.pid] = QString::fromUtf8(p.name);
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
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), toQString(path), Today});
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
    // StoppedAtFirstCellWrite stops the office (SIGSTOP) instead: it hangs.
    enum class At { FirstCellWrite, WhileSaving, StoppedAtFirstCellWrite };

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
        if (at_ == At::StoppedAtFirstCellWrite && killed_ == 0)
            for (pid_t pid : ownOffices())
                killed_ += ::kill(pid, SIGSTOP) == 0;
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
        QStringList state{t.window.isVisible() ? "visible" : "gone", t.countBoxes().join(' ')};
        state << t.prompts.messages().mid(int(t.prompts.messages().size()) - 1);
        return state.join(QStringLiteral("\n---\n")).toUtf8();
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
    // Neither the killed office's locks (of the log, of its staged save) nor
    // the next one's are left.
    EXPECT_EQ(QDir(toQString(e.t.dir.root() / "Report")).entryList({".~lock*"}, QDir::Files | QDir::Hidden),
              QStringList{})
        << listing(e.t.dir.root() / "Report").toStdString();
}

INSTANTIATE_TEST_SUITE_P(DailyLog, OfficeKilled,
                         testing::Values(KillPoint{"AtTheArchiveNotice", true, std::nullopt},
                                         KillPoint{"WhileWritingCells", false, KilledOffice::At::FirstCellWrite},
                                         KillPoint{"WhileSaving", false, KilledOffice::At::WhileSaving}),
                         [](const testing::TestParamInfo<KillPoint>& p) { return p.param.name; });

namespace {

// An environment variable set for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A day loaded and counted, with a daily log of one day (or the supplied
// one) and the template, and what the operator would see before the
// export; the checks of a refused or failed export.
struct DayBeforeExport {
    TallyDay t;
    fs::path log = t.dir.report(DailyLogFileName);
    QStringList boxes;
    FileSnapshot before;

    explicit DayBeforeExport(const char* logSource = "sample.xls")
    {
        wireWindows(t.window);
        copySupplied(t, "sample.xls");
        copySupplied(t, logSource, "列印資料.xls");
        t.loadAndCount();
        t.context.office = libreOfficeFactory();
        boxes = t.countBoxes();
    }
    void takeSnapshot() { before = snapshot(t.dir.root()); }

    // Clicks 匯入Excel; false when the export waited on its office for
    // longer than any export takes.
    bool exportWithin(int seconds)
    {
        t.prompts.onMessage = {};
        Watchdog watchdog(seconds);
        t.click(t.window.Command(7));
        return !watchdog.stop();
    }

    QString lastMessage() const { return t.prompts.messages().isEmpty() ? QString() : t.prompts.messages().last(); }

    // The message, the program running with its counts, every earlier file
    // as it was, and no office left.
    void expectRefused(const QStringList& says)
    {
        const QString m = lastMessage();
        for (const QString& part : says)
            EXPECT_TRUE(m.contains(part)) << "「" << part.toStdString() << "」 in: " << m.toStdString();
        EXPECT_FALSE(t.prompts.messages().contains(DoneMessage)) << t.prompts.messages().join('\n').toStdString();
        expectTheDayUntouched(t, boxes);
        EXPECT_EQ(snapshot(t.dir.root()), before)
            << "every file as it was; Report holds " << listing(t.dir.root() / "Report").toStdString();
        EXPECT_TRUE(ownOffices().empty()) << "no office outlives its export";
    }

    void expectDone()
    {
        EXPECT_EQ(lastMessage(), DoneMessage) << t.prompts.messages().join('\n').toStdString();
        const auto book = readWorkbook(log);
        ASSERT_TRUE(book);
        EXPECT_TRUE(book->names.contains(Today)) << book->names.join(',').toStdString();
        EXPECT_EQ(book->todayC3.toDouble(), 4.0);
        EXPECT_TRUE(ownOffices().empty()) << "no office outlives its export";
    }
};

// No export may wait on its office for long in these tests.
const QByteArray ShortDeadline = "8000";

// The live processes of a process group (an office started by a program
// of this test, its launcher being the group's leader).
std::vector<pid_t> groupMembers(pid_t group)
{
    std::vector<pid_t> members;
    for (const ProcessStat& p : processStats())
        if (p.fields.size() > 2 && p.fields[0] != "Z" && p.fields[2].toInt() == group)
            members.push_back(p.pid);
    return members;
}

bool groupEndsWithin(pid_t group, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!groupMembers(group).empty() && waited.elapsed() < ms)
        QThread::msleep(50);
    return groupMembers(group).empty();
}

// office_holder, started apart from this test program (so its office is
// not among ownOffices), holding a workbook in its office.
struct Holder {
    pid_t program = 0;
    pid_t office = 0; // the office's process group

    explicit Holder(const fs::path& workbook, const fs::path& folder)
    {
        const QString out = toQString(folder / "holder.out");
        QProcess p;
        p.setProgram(QStringLiteral(MORROWBY_OFFICE_HOLDER));
        p.setArguments({toQString(workbook)});
        p.setStandardOutputFile(out);
        p.setStandardErrorFile(QProcess::nullDevice());
        qint64 pid = 0;
        if (!p.startDetached(&pid))
            return;
        program = pid_t(pid);
        QElapsedTimer waited;
        waited.start();
        while (office == 0 && waited.elapsed() < 60000) {
            QFile f(out);
            if (f.open(QIODevice::ReadOnly) && f.readAll().endsWith('\n')) {
                f.seek(0);
                office = pid_t(f.readLine().trimmed().toLongLong());
            }
            QThread::msleep(50);
        }
    }
    ~Holder() { end(); }
    void end()
    {
        if (program > 0)
            ::kill(program, SIGKILL);
        program = 0;
        // Only the members of the office's own group, which this test's
        // program started.
        if (office > 0)
            for (pid_t pid : groupMembers(office))
                ::kill(pid, SIGKILL);
    }
};

// The guardian of a program's office: its child of that name.
pid_t guardianOf(pid_t program)
{
    for (const ProcessStat& p : processStats())
        if (p.name == "morrowby-guard" && p.fields.size() > 1 && p.fields[1].toInt() == program)
            return p.pid;
    return 0;
}

} // namespace

// A log that is no workbook (plain text, cut off, random bytes): the office
// would show its text import and wait, or read the bytes as text and save
// them over the log. It is refused by name, and nothing is written.
TEST(OfficeFaults, ALogThatIsNoWorkbookIsRefusedByName)
{
    if (!officeAvailable())
        GTEST_SKIP() << "needs LibreOffice and a display (run under xvfb-run)";
    ScopedEnv deadline("MORROWBY_OFFICE_DEADLINE_MS", ShortDeadline);
    const QByteArray supplied = readBytes(installationReport() / "sample.xls");
    QByteArray noise(20000, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"plain text", QByteArray("\"1\",\"Printer\",10\r\n\"2\",\"Mail\",0\r\n").repeated(40)},
        {"cut off", supplied.left(supplied.size() / 2)},
        {"random bytes", noise},
    };
    for (const auto& c : cases) {
        DayBeforeExport d;
        {
            QFile f(toQString(d.log));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        d.takeSnapshot();
        EXPECT_TRUE(d.exportWithin(60)) << c.name << ": the export waited on a dialog of its office";
        SCOPED_TRACE(c.name);
        d.expectRefused({toQString(d.log), QStringLiteral("不是可以讀取的 Excel 活頁簿")});
    }
}

// An office that stops answering in the middle of the export (stopped at
// the first cell write) is ended at the deadline: the export says so, and
// the program kept painting its window with the busy sign meanwhile.
TEST(OfficeFaults, AnOfficeThatStopsAnsweringIsEndedAtTheDeadline)
{
    if (!officeAvailable())
        GTEST_SKIP() << "needs LibreOffice and a display (run under xvfb-run)";
    ScopedEnv deadline("MORROWBY_OFFICE_DEADLINE_MS", "3000");
    DayBeforeExport d;
    d.takeSnapshot();
    std::atomic<int> stopped{0};
    d.t.context.office = [&]() -> std::unique_ptr<Application> {
        return std::make_unique<KilledOffice>(startLibreOffice(), KilledOffice::At::StoppedAtFirstCellWrite,
                                              d.t.dir.root() / "Report", stopped);
    };

    // What the window does while the export runs.
    int ticks = 0, busyTicks = 0, paints = 0;
    struct PaintCounter : QObject {
        int& paints;
        explicit PaintCounter(int& p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter(paints);
    d.t.window.installEventFilter(&counter);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        const QCursor* c = QGuiApplication::overrideCursor();
        busyTicks += c && c->shape() == Qt::WaitCursor;
        d.t.window.update();
    });
    timer.start(100);
    const bool ended = d.exportWithin(60);
    timer.stop();
    d.t.window.removeEventFilter(&counter);
    d.t.context.office = libreOfficeFactory(); // `stopped` ends with this call

    EXPECT_TRUE(ended) << "the export waited on the stopped office";
    EXPECT_GT(stopped.load(), 0) << "the office was stopped";
    d.expectRefused({QStringLiteral("沒有回應")});
    EXPECT_GE(ticks, 10) << "the window's events ran while the office did not answer";
    EXPECT_EQ(busyTicks, ticks) << "the busy sign was up all the while";
    EXPECT_GT(paints, 0) << "the window was painted";
}

// Under a locale that cannot name the Chinese workbook (C, POSIX, one that
// is not installed) the office gets a UTF-8 locale of its own and the
// export writes the day.
TEST(OfficeFaults, AnyLocaleExportsTheDay)
{
    if (!officeAvailable())
        GTEST_SKIP() << "needs LibreOffice and a display (run under xvfb-run)";
    ScopedEnv deadline("MORROWBY_OFFICE_DEADLINE_MS", "20000");
    const struct {
        const char* all;
        const char* lang;
    } cases[] = {{"C", "C"}, {"POSIX", nullptr}, {nullptr, "zh_TW.UTF-8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all ? c.all : c.lang);
        DayBeforeExport d;
        ScopedEnv all("LC_ALL", c.all ? QByteArray(c.all) : QByteArray());
        ScopedEnv ctype("LC_CTYPE", QByteArray());
        ScopedEnv lang("LANG", c.lang ? QByteArray(c.lang) : QByteArray());
        EXPECT_TRUE(d.exportWithin(60)) << "the export stalled";
        d.expectDone();
    }
}

// An "office" that ends at once is said so at once, not waited for.
TEST(OfficeFaults, AnOfficeThatEndsAtOnceIsSaidSoAtOnce)
{
    if (findSoffice().isEmpty())
        GTEST_SKIP() << "needs the office's bridge";
    ScopedEnv office("MORROWBY_SOFFICE", "/bin/true");
    DayBeforeExport d;
    d.takeSnapshot();
    EXPECT_TRUE(d.exportWithin(15)) << "the office that ended was waited for";
    d.expectRefused({QStringLiteral("立即結束"), QStringLiteral("/bin/true")});
}

// A log that cannot be written, or that another live office holds (its
// "document in use" question would open it read-only and the save would
// replace it), is refused before an office starts, naming the file and who
// holds it.
TEST(OfficeFaults, AReadOnlyOrHeldLogIsRefusedBeforeTheOffice)
{
    if (!officeAvailable())
        GTEST_SKIP() << "needs LibreOffice and a display (run under xvfb-run)";
    ScopedEnv deadline("MORROWBY_OFFICE_DEADLINE_MS", ShortDeadline);
    {
        SCOPED_TRACE("mode 0444");
        DayBeforeExport d;
        fs::permissions(d.log, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        d.takeSnapshot();
        EXPECT_TRUE(d.exportWithin(60));
        d.expectRefused({toQString(d.log), QStringLiteral("唯讀")});
    }
    {
        SCOPED_TRACE("held by a live office");
        DayBeforeExport d;
        Holder holder(d.log, d.t.dir.root() / "Temp");
        ASSERT_GT(holder.office, 0) << "office_holder did not open the log";
        d.takeSnapshot();
        EXPECT_TRUE(d.exportWithin(60)) << "the export waited on the document-in-use question";
        d.expectRefused({toQString(d.log), QStringLiteral("正被另一個 LibreOffice 開啟中")});
    }
}

// A Morrowby that dies in the middle of an export takes its office with it;
// should its office survive all the same (its guardian gone too), the next
// export ends that office and removes its lock. Either way the next export
// writes the day instead of hanging on "document in use".
TEST(OfficeFaults, AnOfficeWhoseMorrowbyDiedDoesNotHoldTheLog)
{
    if (!officeAvailable())
        GTEST_SKIP() << "needs LibreOffice and a display (run under xvfb-run)";
    ScopedEnv deadline("MORROWBY_OFFICE_DEADLINE_MS", "20000");
    for (const bool guardianToo : {false, true}) {
        SCOPED_TRACE(guardianToo ? "its guardian killed first" : "the program killed");
        DayBeforeExport d;
        Holder holder(d.log, d.t.dir.root() / "Temp");
        ASSERT_GT(holder.office, 0) << "office_holder did not open the log";
        ASSERT_TRUE(fs::exists(lockFileOf(d.log))) << "the office holds the log";
        if (guardianToo) {
            const pid_t guardian = guardianOf(holder.program);
            if (guardian > 0)
                ::kill(guardian, SIGKILL);
        }
        ::kill(holder.program, SIGKILL);
        { // dead: gone or a zombie nobody collects
            QElapsedTimer waited;
            waited.start();
            auto dead = [&] {
                QFile stat(QStringLiteral("/proc/%1/stat").arg(holder.program));
                return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
            };
            while (!dead() && waited.elapsed() < 10000)
                QThread::msleep(20);
            ASSERT_TRUE(dead()) << "office_holder did not die";
        }
        holder.program = 0;
        if (!guardianToo) {
            EXPECT_TRUE(groupEndsWithin(holder.office, 10000)) << "the office ended with its program";
        }
        EXPECT_TRUE(d.exportWithin(90)) << "the next export hung on the held log";
        d.expectDone();
        EXPECT_TRUE(groupMembers(holder.office).empty()) << "the office of the dead program was ended";
    }
}
