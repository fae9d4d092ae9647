// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The press journal: every change of a count is appended to a text file of
// the program folder and flushed to disk before the press returns, so that a
// crash, a killed process or a power cut loses no count that the day file
// does not hold yet.
//
// The file is UTF-8 text, one entry per line, fields separated by tabs; the
// last field is the CRC-32 (8 hex digits) of the line before it, so that a
// line cut by a power cut is recognised and skipped. Lines, by kind:
//
//   <time> load     <day> <questions> <folder>           a day was loaded; its
//   <time> question <day> <i>/<n> <number> <text>          question list follows
//   <time> plus|minus|reset|undo|redo <day> <step> <i>/<n> <number> <text> <before> <after>
//   <time> checkpoint <day> <step> <i>/<n> <number> <text> <stored> <count>
//   <time> saved    <day> <file written>                  the day file is on disk
//   <time> recovered <day> <steps>                        the changes were replayed
//
// <time> is local time in ISO 8601 with milliseconds and the UTC offset;
// <day> is the day file name the table belongs to ("sample.tx_" for a fresh
// copy of the question list template); <folder> is the identity of the
// program folder the journal belongs to (older journals have none). A change
// of several counts at once (the toolbox reset, and the undo or redo of it)
// is one step of n lines. A checkpoint holds every count of the day after a
// time when the journal could not be written: <stored> is the count the day
// file (or the template) holds, <count> the count in memory.
// Counts are written so that they read back exactly; an empty count is an
// empty field. Backslash, tab, CR and LF inside a field are written \\ \t \r \n.
//
// Reading (also for other windows, for example a chart of presses per hour):
// readJournal gives every whole entry with its time; journalFiles lists the
// journal and the journals kept aside.
#include "core/count_value.h"
#include "core/native_file.h"
#include "core/program_folder.h"
#include "core/question_table.h"
#include "core/result.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>
#include <utility>
#include <vector>

namespace morrowby {

inline const QString JournalFileName = QStringLiteral("press-journal.txt");

fs::path journalPath(const ProgramFolder& folder);

enum class JournalKind { Load, Question, Plus, Minus, Reset, Undo, Redo, Saved, Recovered, Checkpoint };

// The kinds that change counts.
bool changesCounts(JournalKind kind);

struct JournalEntry {
    QDateTime time;
    JournalKind kind = JournalKind::Plus;
    QString day;
    int step = 0;      // changes: the action the line belongs to
    int index = 1;     // changes and questions: line i of n
    int of = 1;        // load: the number of questions; recovered: of steps
    QString number;    // question number (changes, questions)
    QString text;      // question text (changes, questions)
    QString written;   // saved: the day file written
    QString folder;    // load: the program folder's identity (empty in older journals)
    CountValue before; // changes
    CountValue after;
};

// One line with its checksum and line end.
QByteArray journalLine(const JournalEntry& entry);
// The entry of one line (without its line end); nothing for a line that is
// cut, damaged or not a journal line.
std::optional<JournalEntry> parseJournalLine(QByteArrayView line);

struct JournalContent {
    std::vector<JournalEntry> entries; // every whole line, in file order
    int damagedLines = 0;              // lines skipped (cut or damaged)
};

JournalContent parseJournal(QByteArrayView bytes);
// The journal is used only as a regular file: never through a link, never
// a pipe, a device or a folder (opening one could block, read without end or
// write elsewhere). A day's presses take some megabytes at most; a journal
// past JournalSizeLimit is not read but set aside.
inline constexpr qint64 JournalSizeLimit = qint64(64) << 20;
// Longer than any line: a change line of a question text at its longest.
inline constexpr qsizetype JournalLineLimit = 16384;

enum class JournalFileState { Missing, Usable, Refused, TooLarge };
struct JournalFileCheck {
    JournalFileState state = JournalFileState::Missing;
    QString message; // Refused and TooLarge: for the operator, naming the path
};
// What stands at the journal's name, by the rule above.
JournalFileCheck checkJournalFile(const fs::path& path);

// A missing journal reads as empty. Read in a stream: the memory it takes
// is that of the entries and one line, whatever the file's length.
Result<JournalContent> readJournal(const fs::path& path);

// The last whole entry, read from the end of the file only: a journal that
// ends in a save or a load holds nothing unsaved, whatever its length.
// Nothing when the file is missing or its end holds no whole entry.
std::optional<JournalEntry> lastJournalEntry(const fs::path& path);

// The journal and every journal kept aside, oldest first.
std::vector<fs::path> journalFiles(const ProgramFolder& folder);

// One action of the operator: the counts it changed.
struct CountChange {
    int position = 0;
    CountValue before, after;
};

struct JournalStep {
    JournalKind kind = JournalKind::Plus;
    int step = 0;
    std::vector<JournalEntry> lines; // each line's `after` is the count it leaves
};

// What the journal holds that no save has settled: the changes after the
// last load or save of the last day loaded, whole steps only, from the last
// checkpoint on when there is one.
struct UnsavedChanges {
    QString day;                                        // where they belong
    QString folder;                                     // the identity named at the load
    QDateTime loadTime;                                 // when the day was loaded
    std::vector<std::pair<QString, QString>> questions; // number and text at the load
    bool questionListComplete = false;
    std::vector<JournalStep> steps;
    int foreignLines = 0; // change lines of another day after the load
    QDateTime lastTime;
};

UnsavedChanges unsavedChanges(const std::vector<JournalEntry>& entries);

// Empty when the question list recorded at the load is the list of `records`
// (numbers and texts, in order); otherwise a message naming the first
// question that differs. `fileName` names the file in the message.
Failure compareQuestionList(const UnsavedChanges& changes, const std::vector<std::pair<QString, QString>>& now,
                            const QString& fileName);

// Makes the rename or creation of a file in `folder` durable.
Failure syncFolder(const fs::path& folder);

// The writer. It opens the file on first use and appends whole groups of
// lines with one write and one fdatasync. A write that fails is cut back, so
// that the file keeps only whole lines.
class PressJournal {
public:
    explicit PressJournal(fs::path path);
    ~PressJournal();
    PressJournal(const PressJournal&) = delete;
    PressJournal& operator=(const PressJournal&) = delete;

    const fs::path& path() const { return path_; }
    // The identity of the program folder, named by every load entry.
    void setFolder(QString folder) { folder_ = std::move(folder); }
    // Where the entries' times come from (the system clock unless set).
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    // A day was loaded: its question list opens a new session. When it
    // cannot be written it is written in front of the next entry.
    Failure beginDay(const QString& day, const QuestionTable& table);
    // One action of the operator (a press, the reset, an undo, a redo).
    Failure record(JournalKind kind, const QString& day, int step, const QuestionTable& table,
                   const std::vector<CountChange>& changes);
    // The day file `written` is on disk with every change before this.
    Failure settle(const QString& day, const QString& written);
    // The unsaved changes of `day` were replayed after a restart; the
    // session goes on in this file.
    Failure recovered(const QString& day, int steps);

    // Closes the file and renames it to press-journal-<date>-<time>.txt
    // beside itself; the next entry starts a new journal.
    Result<fs::path> setAside(const QDateTime& now);
    // The same for a journal too large to read, as
    // press-journal.too-large-<date>-<time>.txt, which no reader lists.
    Result<fs::path> setAsideTooLarge(const QDateTime& now);

    // Whether the last failure was the journal taken away from under the
    // open file (removed, moved or replaced by another program); asking
    // clears it. The next entry then goes into the file at the name, which
    // must receive the whole day again.
    bool takeLostFile() { return std::exchange(lost_, false); }

private:
    Failure append(QByteArray lines);
    bool stillAtItsName() const;
    Result<fs::path> renameAside(const QString& stem);
    JournalEntry stamped(JournalKind kind, const QString& day) const;

    fs::path path_;
    NativeFile file_;
    QString folder_;
    std::function<QDateTime()> now_;
    QByteArray pending_; // a session start not written yet
    QByteArray session_; // the start of the current day's session
    bool lost_ = false;
};

} // namespace morrowby
