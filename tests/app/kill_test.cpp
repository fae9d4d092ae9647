// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program, killed with SIGKILL after presses on several pages,
// started again: after 是 the counts on screen, and after a save the day
// file, are exactly those of the presses. Keys are real X key events
// (xdotool) on an Xvfb of the test's own.
#include "core/date_text.h"
#include "core/day_file.h"
#include "core/press_journal.h"
#include "support/x_display.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace morrowby;

namespace {

// Runs the program twice on one temporary folder, inside an X display of its own. The first run
// takes key presses and is killed once its journal holds them; the second restores them, shows its
// pages through a screen file and saves. Journal, screen and saved file are each compared with the
// same expected counts, so the stages depend on their order. Keys sends the input, Program ends a
// run that is still going, and waitFor polls for effects that arrive later.
constexpr int Questions = 25;

// Tries the condition before looking at the clock, so it is tested at least once. A condition that
// is itself slow can run past `ms`, as the time is looked at only between tries.
bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

struct Program {
    QProcess process;

    Program(const QString& exe, QProcessEnvironment env, const QString& screenFile)
    {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("MORROWBY_SCREEN_FILE", screenFile);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(exe, {});
    }
    // Also reached when an ASSERT leaves the test early, so no run outlives it. A process that has
    // already ended is left alone.
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

class Keys {
public:
    explicit Keys(QProcessEnvironment display) : display_(std::move(display)) {}

    // Blocks until xdotool ends, for at most 20 seconds, and gives what it printed; a run that
    // printed nothing gives an empty string.
    QString run(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(display_);
        p.start("xdotool", args);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Waits for a window whose title matches (other than `not`), gives it the
    // focus and types; the window's id, empty when none came.
    QString into(const QString& title, const QStringList& keys, const QString& not_ = {}) const
    {
        QString id;
        if (!waitFor([&] {
                const QStringList ids
                    = run({"search", "--onlyvisible", "--name", title}).split('\n', Qt::SkipEmptyParts);
                // Cleared on each try, so the id comes from the latest search alone. Of several
                // matches the last one listed is taken.
                id.clear();
                for (const QString& candidate : ids)
                    if (candidate != not_)
                        id = candidate;
                return !id.isEmpty();
            }))
            return {};
        run({"windowfocus", "--sync", id});
        QThread::msleep(300);
        for (const QString& k : keys) {
            // No window is named, so the key goes to whatever has the focus; that is why the
            // window is focused first.
            run({"key", "--delay", "60", k});
            QThread::msleep(80);
        }
        return id;
    }

private:
    QProcessEnvironment display_;
};

// Replays the journal's unsaved steps over a copy of `counts`. Lines hold the count after the
// change, not a difference: question 2 going from 4 to 5 and then 6 leaves counts[1] at 6. An
// absent count becomes -1. Without a readable journal the counts come back unchanged with 0 steps.
std::vector<double> unsavedAfter(const fs::path& journal, std::vector<double> counts, size_t& steps)
{
    auto content = readJournal(journal);
    steps = 0;
    if (!content)
        return counts;
    const UnsavedChanges u = unsavedChanges(content->entries);
    steps = u.steps.size();
    for (const JournalStep& s : u.steps)
        for (const JournalEntry& line : s.lines)
            counts[line.number.toInt() - 1] = line.after.value_or(-1);
    return counts;
}

} // namespace

TEST(KillTest, PressesOnSeveralPagesSurviveSigkill)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "xdotool and Xvfb are needed (scripts/install-deps.sh installs them)";
    const test::XvfbDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << display.failure().toStdString();
    const Keys keys(display.environment());

    QTemporaryDir dir;
    const fs::path root = toPath(dir.path());
    fs::create_directories(root / "Report");
    for (const char* sub : {"Output", "Score", "Score1", "Temp"})
        fs::create_directories(root / sub);
    fs::copy_file(MORROWBY_EXE, root / "morrowby");
    fs::copy_file(PROBE_EXE, root / "probe");
    const QString today = dateText(QDate::currentDate()) + QStringLiteral(".sco");
    DayRecords records;
    std::vector<double> counts(Questions, 0.0);
    // Starting above zero lets the test tell a restored total from the presses alone, and leaves
    // question 14 room to go down from 2 to 1.
    counts[1] = 4;
    counts[13] = 2;
    for (int i = 0; i < Questions; ++i)
        records.push_back({QString::number(i + 1), true, QStringLiteral("問題 %1").arg(i + 1), counts[i]});
    ASSERT_FALSE(writeDayFile(root / "Report" / toPath(today), records));
    const QString screenFile = dir.filePath("screen.txt");

    // What the presses below leave.
    std::vector<double> expected = counts;
    expected[1] += 2;  // ctrl+2 twice
    expected[2] += 1;  // ctrl+3
    expected[10] += 1; // page 2: ctrl+1
    expected[13] -= 1; // ctrl+shift+4: question 14
    expected[19] += 1; // ctrl+0: question 20
    expected[23] += 1; // page 3: ctrl+4 (question 24); the second one is undone
    // Eleven keys are sent and the two Page_Down change no count. The undo is a step of its own,
    // so eight presses and one ctrl+z make 9.
    const size_t steps = 9;

    {
        Program first(toQString(root / "morrowby"), display.environment(), screenFile);
        ASSERT_TRUE(first.process.waitForStarted());
        ASSERT_FALSE(keys.into("^Morrowby$", {"Return"}).isEmpty()) << "no start-up notice";
        // The menu must be up before its key: tried again when the load did not come.
        bool loaded = false;
        for (int attempt = 0; attempt < 3 && !loaded; ++attempt) {
            ASSERT_FALSE(keys.into("^Morrowby [0-9]", {"ctrl+o", "t"}).isEmpty());
            // The journal's appearance is the sign that the day was loaded.
            loaded = waitFor([&] { return fs::exists(journalPath(ProgramFolder{root})); }, 5000);
            // Closes a menu that may still be open, so the next attempt starts from the window.
            if (!loaded)
                keys.run({"key", "Escape"});
        }
        ASSERT_TRUE(loaded) << "nothing loaded";
        keys.into("^Morrowby [0-9]",
                  {"ctrl+2", "ctrl+2", "ctrl+3", "Page_Down", "ctrl+1", "ctrl+shift+4", "ctrl+0", "Page_Down", "ctrl+4",
                   "ctrl+4", "ctrl+z"});
        size_t journalled = 0;
        std::vector<double> seen;
        // The kill waits for all nine steps to be in the journal; killing earlier could lose
        // presses that `expected` counts.
        EXPECT_TRUE(waitFor([&] {
            seen = unsavedAfter(journalPath(ProgramFolder{root}), counts, journalled);
            return journalled == steps;
        })) << "journalled steps: "
            << journalled;
        EXPECT_EQ(seen, expected);
        ::kill(pid_t(first.process.processId()), SIGKILL);
        // Collects the ended process, so the destructor finds it not running.
        first.process.waitForFinished();
    }
    auto onDisk = readDayFile(root / "Report" / toPath(today));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ((*onDisk)[1].count, CountValue{4.0}); // nothing was saved

    // Declared after the display and the folder, so it is destroyed, and its process ended, before
    // either of them goes.
    Program second(toQString(root / "probe"), display.environment(), screenFile);
    ASSERT_TRUE(second.process.waitForStarted());
    const QString notice = keys.into("^Morrowby$", {"Return"});
    ASSERT_FALSE(notice.isEmpty()) << "no start-up notice";
    // The offer is a new box of the same title, once the notice has gone.
    ASSERT_FALSE(keys.into("^Morrowby$", {"Return"}, notice).isEmpty()) << "no offer of the unsaved counts"; // 是
    // The three pages as the window shows them.
    std::vector<double> shown(Questions, -1);
    QString status;
    // 25 questions at ten a page fill pages of 10, 10 and 5. `shown` starts at -1, which no
    // expected count equals, so a question missing from the screen fails the comparison.
    for (int page = 0; page < 3; ++page) {
        // The old page's file must go first, or the wait below would end at once on stale rows.
        QFile::remove(screenFile);
        keys.into("^Morrowby [0-9]", page == 0 ? QStringList{"F12"} : QStringList{"Page_Down", "F12"});
        ASSERT_TRUE(waitFor([&] { return QFile::exists(screenFile); })) << "page " << page;
        QFile f(screenFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (int k = 0; k < 10; ++k) {
            const QStringList cells = lines.value(k).split(u'\t');
            if (!cells.value(0).isEmpty())
                shown[cells[0].toInt() - 1] = cells.value(1).toDouble();
        }
        // Taken from the first page, before any page key is sent to this run.
        if (page == 0)
            status = lines.value(10);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(status.startsWith(QStringLiteral("已恢復 "))
                && status.endsWith(QStringLiteral(" 上次尚未儲存的 %1 次變更，請記得按「儲存」。").arg(steps)))
        << status.toStdString();

    keys.into("^Morrowby [0-9]", {"ctrl+s"});
    std::vector<double> saved;
    EXPECT_TRUE(waitFor([&] {
        auto r = readDayFile(root / "Report" / toPath(today));
        // Emptied on each try, or the counts of an earlier read would pile up. An unreadable file
        // leaves it empty and the wait goes on.
        saved.clear();
        if (r)
            for (const DayRecord& rec : *r)
                saved.push_back(rec.count.value_or(-1));
        return saved == expected;
    }));
    EXPECT_EQ(saved, expected);
}
