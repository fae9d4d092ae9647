// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times the daily log export (a new day added to a log of three day sheets,
// fifty questions) against what no export can avoid: starting an office,
// opening the same workbook, saving it and quitting. Prints the medians and
// their ratio, last as "RESULT daily_log export ratio <x>".
// Usage: xvfb-run -a bench_daily_log [runs]
#include "support/scripted_prompts.h"
#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_timing.h"

using namespace morrowby;
using namespace morrowby::bench;

namespace {

void makeLog(const fs::path& path)
{
    auto app = startLibreOffice();
    app->newWorkbook(3);
    for (int i = 1; i <= 3; ++i)
        app->worksheet(i)->setName(QStringLiteral("10-%1-1999").arg(10 + i));
    app->worksheet(1)->activate();
    app->saveWorkbookAs(1, path);
    app->quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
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
        makeLog(original);
        std::vector<double> bare, exported;
        for (int r = 0; r < runs; ++r) {
            fs::copy_file(original, log, fs::copy_options::overwrite_existing);
            QElapsedTimer t;
            t.start();
            {
                auto app = startLibreOffice();
                app->setVisible(true);
                app->openWorkbook(log);
                app->saveWorkbookAs(1, log);
                app->closeAll();
                app->quit();
            }
            bare.push_back(t.elapsed() / 1000.0);

            fs::copy_file(original, log, fs::copy_options::overwrite_existing);
            ScriptedPrompts prompts;
            t.restart();
            const auto outcome
                = exportDailyLog(table, folder, QStringLiteral("10-15-1999"), prompts, libreOfficeFactory());
            exported.push_back(t.elapsed() / 1000.0);
            if (outcome.taken != DailyLogCase::Add || !outcome.saved) {
                std::fprintf(stderr, "the export did not add today's sheet\n");
                return 1;
            }
            std::printf("run %d: bare %.2f s, export %.2f s\n", r + 1, bare.back(), exported.back());
        }
        const double b = median(bare), e = median(exported);
        std::printf("median of %d runs: start+open+save+quit %.2f s, daily log export %.2f s\n", runs, b, e);
        std::printf("RESULT daily_log export ratio %.2f\n", e / b);
    } catch (const SpreadsheetError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
