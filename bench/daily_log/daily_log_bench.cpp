// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times the daily log export (a new day added to a log of three day sheets,
// fifty questions, each sheet with its chart as the exports leave it), in the office kept ready between exports (warm)
// and in an office of its own (cold), each against a floor measured in the same run on the same workbook:
//   warm against the office's own cycle without a window: soffice
//        --headless --convert-to started on the workbook (start, load,
//        store, quit), with a profile of its own made once beforehand;
//   cold against the same cycle with the window an export shows: an office
//        started, the workbook opened visible, saved, the office ended.
// Prints the medians, last as "RESULT daily_log warm ratio <x>" and
// "RESULT daily_log cold ratio <x>".
// Usage: xvfb-run -a bench_daily_log [runs] [--charted]   (--charted: a chart on each day sheet)
#include "support/scripted_prompts.h"
#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QUrl>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_timing.h"

using namespace morrowby;
using namespace morrowby::bench;

namespace {

// A log of three day sheets, made by the office. With `charted` as the
// exports leave them, each sheet with its table and its chart; without, the
// sheets named only (the log the figures of bench/README.md were measured
// on: storing a chart costs the office about 0.4 s, in the export and in
// the floor alike).
void makeLog(const QuestionTable& table, const ProgramFolder& folder, const fs::path& path,
             const ApplicationFactory& office, bool charted)
{
    {
        auto app = office();
        app->newWorkbook(charted ? 1 : 3);
        for (int i = 1; i <= (charted ? 1 : 3); ++i)
            app->worksheet(i)->setName(QStringLiteral("10-%1-1999").arg(charted ? 1 : 10 + i, 2, 10, QLatin1Char('0')));
        app->worksheet(1)->activate();
        app->saveWorkbookAs(1, charted ? folder.reportFile(DailyLogFileName) : path);
        app->quit();
    }
    if (!charted)
        return;
    for (int day = 12; day <= 14; ++day) {
        ScriptedPrompts prompts;
        exportDailyLog(table, folder, QStringLiteral("10-%1-1999").arg(day), prompts, office);
    }
    fs::copy_file(folder.reportFile(DailyLogFileName), path, fs::copy_options::overwrite_existing);
}

// The office's own cycle without a window, as a script would run it.
bool convertHeadless(const QString& soffice, const QString& profile, const fs::path& workbook, const QString& out)
{
    QProcess office;
    office.setProgram(soffice);
    office.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                         QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"), QStringLiteral("--outdir"),
                         out, toQString(workbook)});
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    office.start();
    return office.waitForFinished(120000) && office.exitCode() == 0
        && QFileInfo::exists(out + u'/' + QString::fromStdU16String(workbook.filename().u16string()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const bool charted = argc > 2 && QByteArrayView(argv[2]) == "--charted";
    QTemporaryDir dir;
    const ProgramFolder folder{toPath(dir.path())};
    QDir(dir.path()).mkpath("Report");
    QDir(dir.path()).mkpath("Output");
    const fs::path original = toPath(dir.filePath("three-days.xls"));
    const fs::path log = folder.reportFile(DailyLogFileName);

    QuestionTable table;
    table.QuesCount = 50;
    for (int i = 0; i < table.QuesCount; ++i) {
        table.QuesNum[i] = QString::number(i + 1);
        table.QuesText[i] = QStringLiteral("問題 %1：如何設定郵件的收信與寄信？").arg(i + 1);
        table.QuesCnt[i] = double(i % 7);
    }

    try {
        auto warm = makeWarmOffice();
        if (!warm) {
            std::fprintf(stderr, "no office library\n");
            return 1;
        }
        warm->prepare();
        const ApplicationFactory warmOffice = [&] { return warm->lease(); };
        makeLog(table, folder, original, warmOffice, charted);
        const QString soffice = findSoffice();
        QTemporaryDir profile, converted;
        // The headless floor's profile is made by a first, untimed run.
        if (!convertHeadless(soffice, profile.path(), original, converted.path())) {
            std::fprintf(stderr, "soffice --headless --convert-to did not convert the workbook\n");
            return 1;
        }
        const auto exportOnce = [&](const ApplicationFactory& office) {
            fs::copy_file(original, log, fs::copy_options::overwrite_existing);
            ScriptedPrompts prompts;
            QElapsedTimer t;
            t.start();
            const auto outcome = exportDailyLog(table, folder, QStringLiteral("10-15-1999"), prompts, office);
            const double s = t.elapsed() / 1000.0;
            if (outcome.taken != DailyLogCase::Add || !outcome.saved) {
                std::fprintf(stderr, "the export did not add today's sheet\n");
                std::exit(1);
            }
            return s;
        };
        exportOnce(warmOffice); // untimed
        std::vector<double> headless, visible, warmRuns, coldRuns;
        for (int r = 0; r < runs; ++r) {
            fs::copy_file(original, log, fs::copy_options::overwrite_existing);
            QElapsedTimer t;
            t.start();
            if (!convertHeadless(soffice, profile.path(), log, converted.path())) {
                std::fprintf(stderr, "the headless cycle failed\n");
                return 1;
            }
            headless.push_back(t.elapsed() / 1000.0);
            warmRuns.push_back(exportOnce(warmOffice));

            fs::copy_file(original, log, fs::copy_options::overwrite_existing);
            t.restart();
            {
                auto app = startLibreOffice();
                app->setVisible(true);
                app->openWorkbook(log);
                app->saveWorkbookAs(1, log);
                app->closeAll();
                app->quit();
            }
            visible.push_back(t.elapsed() / 1000.0);
            coldRuns.push_back(exportOnce(libreOfficeFactory()));
            std::printf("run %d: headless cycle %.2f s, warm export %.2f s; visible cycle %.2f s, cold export %.2f s\n",
                        r + 1, headless.back(), warmRuns.back(), visible.back(), coldRuns.back());
        }
        warm.reset();
        std::printf("median of %d runs: headless cycle %.2f s, warm export %.2f s, visible cycle %.2f s, "
                    "cold export %.2f s\n",
                    runs, median(headless), median(warmRuns), median(visible), median(coldRuns));
        std::printf("RESULT daily_log warm ratio %.2f\n", median(warmRuns) / median(headless));
        std::printf("RESULT daily_log cold ratio %.2f\n", median(coldRuns) / median(visible));
    } catch (const SpreadsheetError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
