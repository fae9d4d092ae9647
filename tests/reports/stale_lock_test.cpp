// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lock files that a killed office left behind are removed before the next
// office opens the workbook, and only those.
#include "reports/stale_lock.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace morrowby {
namespace {

QByteArray lockNaming(const QString& profile)
{
    return (QStringLiteral(",root,vm,22.12.2026 03:51,") + QUrl::fromLocalFile(profile).toString() + u';').toUtf8();
}

TEST(StaleLock, OnlyALockOfAPrivateOfficeThatIsGoneIsRemoved)
{
    test::TempProgramFolder dir;
    const fs::path book = dir.report(QStringLiteral("列印資料.xls"));
    dir.writeBytes("Report/列印資料.xls", "workbook");
    const fs::path lock = lockFileOf(book);
    EXPECT_EQ(toQString(lock.filename()), ".~lock.列印資料.xls#");
    EXPECT_FALSE(removeStaleLock(book)) << "no lock";

    const QString living = toQString(dir.root() / toPath(PrivateProfilePrefix + "alive"));
    QDir().mkpath(living);
    struct Case {
        QString profile;
        bool removed;
    } cases[] = {
        {QDir::tempPath() + u'/' + PrivateProfilePrefix + "gone12", true},
        {living, false},                                      // its office may still run
        {QDir::homePath() + "/.config/libreoffice/4", false}, // the user's own office
    };
    for (const auto& c : cases) {
        dir.writeBytes(fs::path("Report") / lock.filename(), lockNaming(c.profile));
        EXPECT_EQ(removeStaleLock(book), c.removed) << c.profile.toStdString();
        EXPECT_EQ(fs::exists(lock), !c.removed) << c.profile.toStdString();
    }
    EXPECT_EQ(test::readBytes(book), "workbook");
}

// A folder's leftovers of ended offices go, whatever file they lock (the
// staged file of a save, a template); the locks of live offices stay.
TEST(StaleLock, AFolderKeepsOnlyTheLocksOfLiveOffices)
{
    test::TempProgramFolder dir;
    const QString living = toQString(dir.root() / toPath(PrivateProfilePrefix + "alive"));
    QDir().mkpath(living);
    const QString gone = QDir::tempPath() + u'/' + PrivateProfilePrefix + "gone12";
    const QString user = QDir::homePath() + "/.config/libreoffice/4";
    dir.writeBytes("Report/.~lock..累積排行.xls.1f2e3d4c.saving#", lockNaming(gone));
    dir.writeBytes("Report/.~lock.Score.xls#", lockNaming(gone));
    dir.writeBytes("Report/.~lock.格式一.xls#", lockNaming(living));
    dir.writeBytes("Report/.~lock.列印資料.xls#", lockNaming(user));
    removeStaleLocksIn(dir.root() / "Report");
    EXPECT_EQ(QDir(toQString(dir.root() / "Report")).entryList({".~lock*"}, QDir::Files | QDir::Hidden),
              (QStringList{".~lock.列印資料.xls#", ".~lock.格式一.xls#"}));
}

} // namespace
} // namespace morrowby
