// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Which program folder a run uses. The executable's folder when it holds a
// program folder (a build tree, a folder copied to a shared drive); the
// folder named on the command line or in MORROWBY_PROGRAM_FOLDER; otherwise,
// for an installed program, the user's own folder under $XDG_DATA_HOME,
// assembled from the installed files at the first start.
#include "core/program_folder.h"
#include "core/result.h"

namespace morrowby {

// The folder of the running executable as the bytes of its path: a folder
// whose name is not UTF-8 is found as it is (Qt's own text of it, `reported`,
// serves where the system cannot say).
fs::path executableFolder(const QString& reported);

// A folder is a program folder when it holds the question list template.
bool isProgramFolder(const fs::path& folder);

// The files an installation brings (../share/morrowby beside bin/); empty
// when there are none.
fs::path installedFilesOf(const fs::path& executableFolder);

struct ProgramFolderInputs {
    fs::path executableFolder;
    QString commandLine; // --program-folder
    QString environment; // MORROWBY_PROGRAM_FOLDER
    QString dataHome;    // XDG_DATA_HOME
    QString home;        // HOME
};

struct ProgramFolderChoice {
    enum class Source { CommandLine, Environment, Executable, UserData };
    fs::path folder;
    Source source = Source::Executable;
    fs::path installedFiles; // what a new program folder is made of; empty: nothing
};

ProgramFolderChoice chooseProgramFolder(const ProgramFolderInputs& inputs);

// Makes `folder` a program folder from `installed` when it is not one yet:
// every installed file that is missing is copied (each whole, under a
// temporary name first; the question list template last, so that a start
// cut short is completed by the next one) and the empty folders are made.
// A program folder is left as it is, and no file is ever overwritten.
Failure assembleProgramFolder(const fs::path& installed, const fs::path& folder);

// The chosen folder made ready: assembled when it can be, an error when it
// does not exist and cannot be made.
Failure prepareProgramFolder(const ProgramFolderChoice& choice);

// "程式資料夾：<folder>" with where the choice came from, for the status bar.
QString describeProgramFolder(const ProgramFolderChoice& choice);

} // namespace morrowby
