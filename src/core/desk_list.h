// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The other desks of a team: desks.txt in the program folder, UTF-8, one
// desk a line, its name, a TAB and the path of that desk's program folder
// (the folder holding its Report). Blank lines and lines beginning with "#"
// are skipped. No file means no other desks. Other desks' folders are only
// ever read.
#include "core/program_folder.h"
#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <vector>

namespace morrowby {

inline const QString DeskListFileName = QStringLiteral("desks.txt");
// The names the source box gives this desk and the whole team.
inline const QString LocalSourceName = QStringLiteral("本機");
inline const QString AllSourcesName = QStringLiteral("全部");

struct Desk {
    QString name;
    fs::path folder; // the desk's program folder
    bool operator==(const Desk&) const = default;
};

struct DeskList {
    std::vector<Desk> desks; // in file order
    QStringList problems;    // one per line left out
};

// The desks of the file's bytes; a relative path is taken from `programFolder`.
DeskList parseDeskList(QByteArrayView bytes, const fs::path& programFolder);
// desks.txt of the program folder; a missing file gives no desks and no problem.
DeskList readDeskList(const ProgramFolder& folder);

// Why a desk cannot be listed beside `others` (the desks without it), or nothing.
Failure deskProblem(const Desk& desk, const std::vector<Desk>& others, const ProgramFolder& folder);

// The file's bytes for the desks, with a heading comment.
QByteArray deskListBytes(const std::vector<Desk>& desks);
// Replaces desks.txt whole once the new content is complete.
Failure writeDeskList(const ProgramFolder& folder, const std::vector<Desk>& desks);

// desks.txt as a window that edits it read it.
struct DeskFile {
    bool exists = false;
    QByteArray bytes;
    QString unreadable; // why it could not be read; empty when read or missing
    bool operator==(const DeskFile&) const = default;
};
DeskFile readDeskFile(const ProgramFolder& folder);

// Replaces desks.txt with `desks`, but only while it still is as `before`
// (another program may have changed it meanwhile). A file that held more
// than the desks carry (comments, lines left out, another encoding) is first
// copied into Temp, so that nothing of it is lost; the returned text then
// tells the operator where (empty otherwise).
Result<QString> replaceDeskList(const ProgramFolder& folder, const std::vector<Desk>& desks, const DeskFile& before);

} // namespace morrowby
