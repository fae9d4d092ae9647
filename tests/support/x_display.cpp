// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/x_display.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>

namespace morrowby::test {

namespace {

// One entry of an X authority file: every field a big-endian length and its
// bytes. The family "any address" (0xffff) spares the host name.
QByteArray authEntry(const QByteArray& number, const QByteArray& cookie)
{
    QByteArray out;
    // The length takes two bytes, high byte first: the 18 bytes of the cookie's name are preceded
    // by 0x00 0x12.
    const auto field = [&out](const QByteArray& bytes) {
        out.append(char(bytes.size() >> 8)).append(char(bytes.size() & 0xff)).append(bytes);
    };
    // The family is a bare number without a length, so it does not go through `field`.
    out.append(char(0xff)).append(char(0xff));
    field({});
    field(number);
    field(QByteArrayLiteral("MIT-MAGIC-COOKIE-1"));
    field(cookie);
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

// name_ is set by the last line alone, so every early return leaves it empty with failure_ filled.
XvfbDisplay::XvfbDisplay(int timeoutMs)
{
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no temporary folder for the X cookie");
        return;
    }
    QByteArray cookie(16, '\0');
    QRandomGenerator::system()->generate(cookie.begin(), cookie.end());
    // The server reads every cookie of its file at start, whatever display
    // an entry names; the entry for its clients is added once the number is
    // known.
    const QString auth = dir_.filePath(QStringLiteral("Xauthority"));
    if (!writeFile(auth, authEntry({}, cookie))) {
        failure_ = QStringLiteral("cannot write the X cookie");
        return;
    }
    const QString log = dir_.filePath(QStringLiteral("Xvfb.log"));
    server_.setStandardErrorFile(log);
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                   QStringLiteral("-noreset"), QStringLiteral("-auth"), auth});
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray said;
    // The number may arrive in pieces: "1" and then "2\n" is display 12, so reading goes on to the
    // line end. It stops early when the server has exited or the time is up, and each wait is at
    // most a second so that both are looked at again.
    while (!said.contains('\n') && server_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        server_.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
        said += server_.readAllStandardOutput();
    }
    const QByteArray number = said.trimmed();
    bool numeric = false;
    number.toInt(&numeric);
    // Digits without a line end may be only the first part of a number, so they count as a failure
    // too.
    if (!said.contains('\n') || !numeric) {
        QFile output(log);
        failure_ = QStringLiteral("Xvfb did not start within %1 ms; its output: %2")
                       .arg(timeoutMs)
                       .arg(output.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(output.readAll()) : QString());
        return;
    }
    // writeFile truncates, so the entry the server started with is written again beside the
    // numbered one.
    if (!writeFile(auth, authEntry({}, cookie) + authEntry(number, cookie))) {
        failure_ = QStringLiteral("cannot write the X cookie");
        return;
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number);
}

XvfbDisplay::~XvfbDisplay()
{
    // Also the case when the server could not be started or has exited by itself.
    if (server_.state() == QProcess::NotRunning)
        return;
    // A polite end first, and a kill after three seconds. Waiting for the finish here means that
    // the server no longer uses its cookie file and log when dir_ removes them.
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

QProcessEnvironment XvfbDisplay::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces a DISPLAY this process may have. Without a started server the name is empty, so
    // look at name() before using this.
    env.insert(QStringLiteral("DISPLAY"), name_);
    env.insert(QStringLiteral("XAUTHORITY"), dir_.filePath(QStringLiteral("Xauthority")));
    return env;
}

} // namespace morrowby::test
