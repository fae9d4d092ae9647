// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Carrying an edited question list into every stored file: the day files of
// all past days and the .tx_ files of the report folder (the question list
// template among them) must all hold the same questions in the same order,
// because the ranking and report windows read them by position.
//
// The save runs in this order: a rewrite that a killed run left half done is
// finished (rewrite_record.h); the current day is saved from the question
// table; every file of the report folder is copied into a new backup folder
// of Temp and every new stored file is written beside its old one; the
// backup is flushed and put in place whole, the new files are flushed, a
// commit record is written; only then are the new files renamed over the old
// ones, and the record is removed. So every file is always old or new whole,
// the backup is complete before the first stored file changes, a failure
// before the renames changes no stored file, and a kill during the renames
// is finished at the next start.
#include "core/day_file.h"
#include "core/program_folder.h"
#include "core/question_table.h"
#include "core/result.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace morrowby {

// The editor's scratch file of old; never a stored file, and never left behind.
inline const QString ScratchFileName = QStringLiteral("tmp.tx_");

// Which of the three rewrites an edit needs, from the number of entries
// before (QuesCount) and after (EditCount).
enum class ListChangeKind { Added, Deleted, SameCount };
ListChangeKind listChangeKind(int quesCount, int editCount);

// What the editor hands over. After a deletion, keptFrom[k] is the position
// that entry k held before it: each kept question takes the count that a
// file held at that position (texts may repeat, positions do not).
struct ListChange {
    const WorkingCopy& edit;
    std::vector<int> keptFrom;
    // How many records the stored files hold now: the question table's
    // QuesCount when the editor opened (-1), or the EditCount of the editor's
    // previous save in the same opening.
    int storedCount = -1;
};

// What the report folder holds, by kind. Links are refused (see
// core/plain_file.h); a name whose bytes are not UTF-8 cannot be loaded or
// rewritten by name, but its file is copied into Temp by its bytes.
struct ReportListing {
    std::vector<QString> files;     // regular files with UTF-8 names, sorted by name
    std::vector<fs::path> oddNames; // regular files whose names are not UTF-8, as their bytes
    std::vector<QString> links;     // symbolic links, sorted by name
    std::vector<QString> others;    // pipes, devices and sockets: never opened
};
ReportListing listReportFolder(const ProgramFolder& folder);

// Every regular file of the report folder, sorted by name.
std::vector<QString> reportFolderFiles(const ProgramFolder& folder);
// The stored files: *.sco and *.tx_ of the report folder (any letter case),
// without the scratch file, sorted by name.
std::vector<QString> storedFiles(const ProgramFolder& folder);

// Saves the question table to its day file; a table that came from the
// template takes today's name first (table.DayFileName changes then).
Failure saveCurrentDay(const ProgramFolder& folder, QuestionTable& table, const QString& todayText);

// The new records of one stored file, from the records it holds now (its
// first quesCount ones).
DayRecords rewrittenRecords(const DayRecords& old, int quesCount, const ListChange& change);

struct FileProblem {
    QString file;
    QString reason;
};

struct ListRewriteReport {
    QStringList rewritten;             // the stored files now holding the new list
    std::vector<FileProblem> problems; // files left as they were, and why
    fs::path backup;                   // the backup of this save, in Temp
    QString earlier;                   // what finishing an interrupted rewrite did first
    // Files another program changed during the renames: kept aside, then
    // replaced (see finishInterruptedRewrite); empty when there was none.
    QString kept;
};

// Every save backs the report folder up into a new folder of Temp,
// Report-<date>-<time>, that appears whole or not at all; the newest few stay.
inline constexpr std::size_t KeptBackups = 5;
// The newest backup folder; empty when there is none.
fs::path latestBackup(const ProgramFolder& folder);

// How far the save is: `done` of `total` steps (each file backed up and
// written, the flush, each rename).
using SaveProgress = std::function<void(int done, int total)>;

// The whole save of the editor: checks, day save, backup and rewrite, and the
// scratch file removed. A stored file that cannot be read, or does not hold
// exactly as many records as the questions, is left as it was and named in
// the report, as are links, odd names and other entries the save does not
// touch. Every other stored file is rewritten, all of them or none: an error
// means that no stored file was rewritten (the day save may have happened;
// the message says what was done), except a failed rename, whose message
// says how many files were replaced and that Temp holds the whole backup.
// A stored file that another program writes during the renames stops them
// before its own; the commit record then finishes them at once and keeps
// that file's change in Temp (`kept` says where).
// The day is saved only while the table has as many questions as the stored
// files: after an earlier save of the editor changed that number, the table
// still holds the old list until it is reloaded, and writing it would put
// the old list back into the day file.
Result<ListRewriteReport> carryListChange(const ProgramFolder& folder, QuestionTable& table, const ListChange& change,
                                          const QString& todayText, const SaveProgress& progress = {});

// One message naming the files of the report that were left as they were
// (the first few, with the whole list in a text file of Temp); empty when
// there is none.
QString problemsMessage(const ListRewriteReport& report, const ProgramFolder& folder);

} // namespace morrowby
