// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's command line. Qt's own options (-platform, -display, …) are
// left to Qt; anything else unknown is an error with a message.
#include <QString>
#include <QStringList>

namespace morrowby {

struct CommandLine {
    bool help = false;
    bool version = false;
    QString programFolder;             // --program-folder DIR; empty: the usual choice
    bool acceptNotice = false;         // the start-up notice is taken as answered with OK
    bool quitAfterFirstWindow = false; // name the first window shown on stdout, then end
    QString error;                     // set when the line cannot be used
};

// The arguments without the program's name.
CommandLine parseCommandLine(const QStringList& arguments);

QString helpText();
QString versionText();

// Exit status for a command line that cannot be used.
inline constexpr int CommandLineError = 2;

} // namespace morrowby
