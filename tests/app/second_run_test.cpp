// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program started twice on one program folder: the second run
// shows the refusal, naming the first, and ends with 1 without a window of
// its own.
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(SecondRun, IsRefusedWithAMessageAndEndsWithOne)
{
    TempProgramFolder dir;
    dir.writeDayFile(TemplateFileName, {}, 3);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString folder = toQString(dir.root());

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(MORROWBY_EXE),
                {QStringLiteral("--program-folder"), folder, QStringLiteral("--accept-notice")});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first run holds the folder once its lock file is there.
    for (int i = 0; i < 200 && !fs::exists(dir.root() / "Morrowby.lock"); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(fs::exists(dir.root() / "Morrowby.lock"));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(MORROWBY_EXE),
                 {QStringLiteral("--program-folder"), folder, QStringLiteral("--quit-after-first-window")});
    ASSERT_TRUE(second.waitForFinished(30000));
    const QString out = QString::fromUtf8(second.readAllStandardOutput() + second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("first window: QMessageBox"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("另一個 Morrowby 正在使用這個程式資料夾"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::number(first.processId()))) << out.toStdString();

    first.kill();
    first.waitForFinished(10000);
}
