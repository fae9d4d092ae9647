// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program run from a program folder whose path is not UTF-8: it
// finds its folder by the path's bytes, instead of refusing a folder it took
// for missing with its name lost, and names it with the odd byte as \xFF.
// (Qt's lock file cannot name such a path: the run asks to go on unlocked.)
#include "support/temp_program_folder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(OddFolder, AProgramFolderWhoseNameIsNotUtf8IsFoundAndNamed)
{
    TempProgramFolder dir;
    const fs::path folder = dir.root() / fs::path(std::string("程式\xff"));
    fs::create_directory(folder);
    for (const char* sub : {"Report", "Output", "Score", "Score1", "Temp"})
        fs::create_directory(folder / sub);
    dir.writeDayFile(TemplateFileName, {}, 3);
    fs::copy_file(dir.report(TemplateFileName), folder / "Report" / "sample.tx_");
    fs::copy_file(MORROWBY_EXE, folder / "morrowby");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("MORROWBY_PROGRAM_FOLDER"));
    QProcess run;
    run.setProcessEnvironment(env);
    // Started from inside the folder: a QString cannot name its path.
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    run.start(QStringLiteral("./morrowby"),
              {QStringLiteral("--accept-notice"), QStringLiteral("--quit-after-first-window")});
    fs::current_path(here);
    ASSERT_TRUE(run.waitForStarted(10000));
    const bool ended = run.waitForFinished(30000);
    if (!ended)
        run.kill();
    const QString out = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    ASSERT_TRUE(ended) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("不存在"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("程式\\xFF"))) << out.toStdString();
    fs::remove_all(folder); // the temporary folder cannot name it either
}
