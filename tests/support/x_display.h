// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An Xvfb of a test's own (1280x1024x24, no TCP, a cookie of its own). The
// server takes a free display itself and names it through -displayfd once
// it accepts connections, so tests that start at once never race for a
// number and nothing waits for a socket file that comes before the server
// answers. -noreset: by default the server resets when its last client
// goes (a program killed, xdotool done), and a client that connects during
// the reset is refused ("could not connect to display").
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace morrowby::test {

class XvfbDisplay {
public:
    // Starts the server and waits until it answers, at most `timeoutMs`.
    explicit XvfbDisplay(int timeoutMs = 60000);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":<number>"; empty when the server did not start, and then failure()
    // says why (with the server's own output).
    const QString& name() const { return name_; }
    const QString& failure() const { return failure_; }
    // This process's environment with DISPLAY and XAUTHORITY of the server,
    // for the programs a test starts on it.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir dir_;
    QProcess server_;
    QString name_;
    QString failure_;
};

} // namespace morrowby::test
