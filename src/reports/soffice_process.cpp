// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/soffice_process.h"

#include "reports/office_locale.h"
#include "reports/spreadsheet.h"
#include "reports/stale_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

namespace morrowby {

namespace {

// Settings of the private profile that keep a fresh office from showing its
// first-start dialogs, tips and document recovery, and two that spare every
// export time:
// - The office lays a chart's texts out once in the default fonts of its
//   drawing layer before it gives them the chart's own fonts. Those
//   defaults are looked up for English, whose list names no Chinese face,
//   so every question text of a chart needed a font fallback through
//   fontconfig (about 0.4 s for a chart of fifty questions, in each save
//   and each paint). A Ming face first in that list lays them out at once.
// - No thumbnail of each workbook is drawn for the office's list of recent
//   documents, which this profile never shows.
const char* const ProfileSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupInstCompleted" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="WarnAlienFormat" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/AutoSave"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.VCL/DefaultFonts/org.openoffice.VCL:LocalizedDefaultFonts['en']"><prop oor:name="CJK_TEXT" oor:op="replace" oor:type="xs:string"><value>新細明體;PMingLiU;AR PL UMing TW;AR PL UMing HK;Noto Serif CJK TC;Noto Sans CJK TC;Droid Sans Fallback</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/History"><prop oor:name="RecentDocsThumbnail" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/RecoveryInfo"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

// The office's own pipe for its profile, which makes a second start with the
// same profile hand over to the first: named by the MD5 of the profile's URL
// in UTF-16, each byte in hexadecimal without leading zeros.
QString singleOfficePipe(const QString& profileUrl)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(profileUrl.utf16()), profileUrl.size() * 2),
        QCryptographicHash::Md5);
    QString name = QStringLiteral("SingleOfficeIPC_");
    for (const char byte : digest)
        name += QString::number(quint8(byte), 16);
    return name;
}

} // namespace

SofficeProcess::SofficeProcess(const QString& program, int startTimeoutMs, Priority priority)
    : profile_(QDir::tempPath() + u'/' + ownProfilePrefix() + QStringLiteral("XXXXXX"))
{
    ignoreBrokenPipes();
    // An office whose profile cannot be written (a full or read-only
    // temporary folder) would not answer at all: said at once instead.
    const auto refused = [](const QString& why) {
        return SpreadsheetError(QStringLiteral("無法在暫存資料夾 %1 建立 LibreOffice 的設定資料夾（%2）。\n"
                                               "請確認磁碟還有空間、這個資料夾可以寫入，或以環境變數 TMPDIR "
                                               "指定另一個暫存資料夾。")
                                    .arg(QDir::tempPath(), why));
    };
    if (!profile_.isValid())
        throw refused(profile_.errorString());
    QFile settings(profile_.filePath(QStringLiteral("user/registrymodifications.xcu")));
    const QByteArray content(ProfileSettings);
    if (!QDir(profile_.path()).mkpath(QStringLiteral("user")) || !QDir(profile_.path()).mkpath(QStringLiteral("tmp"))
        || !settings.open(QIODevice::WriteOnly) || settings.write(content) != content.size() || !settings.flush())
        throw refused(settings.errorString());
    settings.close();

    pipe_ = QStringLiteral("morrowby_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString profileUrl = QUrl::fromLocalFile(profile_.path()).toString(QUrl::FullyEncoded);
    singleOfficePipe_ = singleOfficePipe(profileUrl);
    const QStringList args{
        QStringLiteral("-env:UserInstallation=") + profileUrl,
        QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe_),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--nodefault"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("--nofirststartwizard"),
    };
    process_.setProgram(program);
    process_.setArguments(args);
    // The office's own temporary files go into the profile, so that they
    // go with it also when the office is ended by force.
    QProcessEnvironment environment = officeEnvironment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("TMPDIR"), profile_.filePath(QStringLiteral("tmp")));
    process_.setProcessEnvironment(environment);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    if (!startProcessGroup(process_, std::clamp(startTimeoutMs, 1, 15000), priority == LowPriority ? 10 : 0))
        throw SpreadsheetError(QStringLiteral("無法啟動 LibreOffice（%1）：%2").arg(program, process_.errorString()));
    group_ = process_.processId();
    guardian_.watch(group_);
}

SofficeProcess::~SofficeProcess()
{
    stop(0);
}

bool SofficeProcess::ended(int ms)
{
    return !running() || process_.waitForFinished(std::max(ms, 1));
}

QString SofficeProcess::exitText() const
{
    if (process_.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("異常結束");
    return QStringLiteral("結束碼 %1").arg(process_.exitCode());
}

void SofficeProcess::stop(int waitMs)
{
    if (running() && waitMs > 0)
        process_.waitForFinished(waitMs);
    if (group_ > 0) {
        endProcessGroup(group_);
        group_ = 0;
    }
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // An office that was ended leaves its pipes in the temporary folder.
    if (!running()) {
        removeOfficePipe(pipe_);
        removeOfficePipe(singleOfficePipe_);
    }
}

} // namespace morrowby
