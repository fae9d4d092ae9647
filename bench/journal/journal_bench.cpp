// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A press of "+" in the tally window (offscreen), whose journal entry is
// written and flushed (fdatasync) before the press returns, against the floor
// of any press that reaches the disk: one line of the same length appended
// to a file on the same disk and flushed with fdatasync. The two are timed in
// turn, round after round, so that both see the same state of the disk.
// Then the start-up check of the journal (no journal; a journal of a whole
// saved day) beside the start of the tally window itself.
// Usage: bench_journal [rounds]   (files in a temporary folder below /tmp)
#include "app/recovery_offer.h"
#include "core/day_file.h"
#include "core/press_journal.h"
#include "tally/frmMain.h"
#include "core/prompts.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "bench_timing.h"

using namespace morrowby;
using namespace morrowby::bench;

namespace {

class Silent final : public Prompts {
public:
    void message(const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool okCancel(const QString&) override { return true; }
    bool yesNo(const QString&) override { return false; }
    QString input(const QString&, const QString&, const QString& proposed) override { return proposed; }
    void beep() override {}
};

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

double micro(double ms)
{
    return ms * 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // the offscreen plugin's notes
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 300;

    QTemporaryDir dir(QStringLiteral("/tmp/bench-journal-XXXXXX"));
    if (!dir.isValid())
        fail("no temporary folder");
    const fs::path root = toPath(dir.path());
    fs::create_directories(root / "Report");
    const QDate day(1999, 10, 15);
    if (writeDayFile(root / "Report" / "10-15-1999.sco", [] {
            DayRecords r;
            for (int i = 0; i < 51; ++i)
                r.push_back(
                    {QString::number(i + 1), true, QStringLiteral("問題 %1：某一類來信所問的問題").arg(i + 1), 0.0});
            return r;
        }()))
        fail("no day file");

    Silent prompts;
    AppContext context{ProgramFolder{root}, prompts, [day] { return day; }};
    frmMain window(context);
    window.mnuToday()->trigger();
    window.cmdAdd(0)->click(); // the journal is open from here on
    QPushButton* plus = window.cmdAdd(3);

    // One line as long as a press's entry.
    const fs::path journal = journalPath(context.folder);
    auto content = readJournal(journal);
    if (!content || content->entries.empty())
        fail("no journal written");
    const QByteArray line = journalLine(content->entries.back());
    const std::string barePath = (root / "bare-line.txt").string();
    const int fd = ::open(barePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("cannot open the bare file");

    std::vector<double> bare, press;
    for (int r = 0; r < rounds; ++r) {
        bare.push_back(millisecondsOf([&] {
            if (::write(fd, line.constData(), size_t(line.size())) != line.size() || ::fdatasync(fd) != 0)
                fail("bare write failed");
        }));
        press.push_back(millisecondsOf([&] { plus->click(); }));
    }
    ::close(fd);
    const double bareMs = median(bare), pressMs = median(press);

    // The start-up check: no journal at all, and a journal of a whole day
    // (a load, 1000 presses, a save) with nothing left unsaved.
    const auto startWindow = [&] {
        AppContext fresh{ProgramFolder{root}, prompts, [day] { return day; }};
        frmMain w(fresh);
        w.show();
        QApplication::processEvents();
    };
    std::vector<double> starts, noJournal, savedDay, unsavedDay;
    while (int(content->entries.size()) < 1000) {
        plus->click();
        content = readJournal(journal);
    }
    window.Command(2)->click(); // saved: nothing to offer
    const qint64 journalBytes = qint64(fs::file_size(journal));
    const fs::path kept = root / "kept.txt";
    for (int r = 0; r < 30; ++r) {
        starts.push_back(millisecondsOf(startWindow));
        AppContext probe{ProgramFolder{root}, prompts, [day] { return day; }};
        frmMain w(probe);
        savedDay.push_back(millisecondsOf([&] { offerRecovery(w); }));
        fs::rename(journal, kept);
        noJournal.push_back(millisecondsOf([&] { offerRecovery(w); }));
        fs::rename(kept, journal);
    }
    // The same journal with its last press unsaved: read whole, then asked (No keeps it aside).
    window.cmdAdd(5)->click();
    const QByteArray unsavedBytes = [&] {
        QFile f(toQString(journal));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (int r = 0; r < 30; ++r) {
        AppContext probe{ProgramFolder{root}, prompts, [day] { return day; }};
        frmMain w(probe);
        unsavedDay.push_back(millisecondsOf([&] { offerRecovery(w); }));
        for (const fs::path& p : journalFiles(ProgramFolder{root}))
            fs::remove(p);
        QFile f(toQString(journal));
        f.open(QIODevice::WriteOnly);
        f.write(unsavedBytes);
    }
    const double startMs = median(starts), noneMs = median(noJournal), savedMs = median(savedDay),
                 unsavedMs = median(unsavedDay);

    std::printf("files in %s; median of %d rounds\n", qPrintable(dir.path()), rounds);
    std::printf("%-52s %9.1f us\n", "bare write + fdatasync of one line:", micro(bareMs));
    std::printf("%-52s %9.1f us   ratio %5.2f\n", "a press of \"+\" with its journal entry flushed:", micro(pressMs),
                pressMs / bareMs);
    std::printf("%-52s %9.1f us\n", "start of the tally window (construct, show):", micro(startMs));
    std::printf("%-52s %9.1f us   %.4f of the window's start\n", "start-up check, no journal:", micro(noneMs),
                noneMs / startMs);
    std::printf("%-52s %9.1f us   %.4f of the window's start\n",
                qPrintable(QStringLiteral("start-up check, a saved day's journal (%1 bytes):").arg(journalBytes)),
                micro(savedMs), savedMs / startMs);
    std::printf("%-52s %9.1f us   %.4f of the window's start\n",
                "  the same with its last press unsaved (read whole):", micro(unsavedMs), unsavedMs / startMs);
    std::printf("RESULT journal press ratio %.2f\n", pressMs / bareMs);
    return 0;
}
