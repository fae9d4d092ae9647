#pragma once
// Carrying an edited question list into every stored file: the day files of
// all past days and the .tx_ files of the report folder (the question list
// template among them) must all hold the same questions in the same order,
// because the ranking and report windows read them by position.
//
// The save runs in this order: the current day is saved from the question
// table, every file of the report folder is copied into Temp, and only when
// that backup is complete are the stored files rewritten, each one replaced
// whole (new content beside it, renamed over it).
#include "core/day_file.h"
#include "core/program_folder.h"
#include "core/question_table.h"
#include "core/result.h"

#include <QStringList>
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

// Every regular file of the report folder, sorted by name.
std::vector<QString> reportFolderFiles(const ProgramFolder& folder);
// The stored files: *.sco and *.tx_ of the report folder (any letter case),
// without the scratch file, sorted by name.
std::vector<QString> storedFiles(const ProgramFolder& folder);

// Saves the question table to its day file; a table that came from the
// template takes today's name first (table.DayFileName changes then).
Failure saveCurrentDay(const ProgramFolder& folder, QuestionTable& table, const QString& todayText);

// Copies the named files of the report folder into Temp under the same
// names. Stops at the first copy that fails.
Failure backUpReportFiles(const ProgramFolder& folder, const std::vector<QString>& names);

// The new records of one stored file, from the records it holds now (its
// first quesCount ones).
DayRecords rewrittenRecords(const DayRecords& old, int quesCount, const ListChange& change);

struct FileProblem {
    QString file;
    QString reason;
};

struct ListRewriteReport {
    QStringList rewritten;              // the stored files now holding the new list
    std::vector<FileProblem> problems;  // files left as they were, and why
};

// Rewrites every stored file for the change. A file that cannot be read or
// written, or does not hold exactly quesCount records, is left as it was and
// named in the report; the others are rewritten.
ListRewriteReport rewriteStoredFiles(const ProgramFolder& folder, int quesCount, const ListChange& change);

// The whole save of the editor: checks, day save, backup, rewrite, and the
// scratch file removed. An error means that no stored file was rewritten
// (the day save may have happened; the message says what was done).
// The day is saved only while the table has as many questions as the stored
// files: after an earlier save of the editor changed that number, the table
// still holds the old list until it is reloaded, and writing it would put
// the old list back into the day file.
Result<ListRewriteReport> carryListChange(const ProgramFolder& folder, QuestionTable& table,
                                          const ListChange& change, const QString& todayText);

// One message naming every file of the report that was left as it was;
// empty when there is none.
QString problemsMessage(const ListRewriteReport& report);

} // namespace morrowby
