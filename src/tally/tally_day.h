// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The tally day as a model: the question table, the day it belongs to, the
// stamp of the day file it last read or wrote, the press journal and the
// undo history, with the operations of the tally window. It holds the rules
// (which file a save may replace, what is unsaved, what the journal must
// hold, what a replay may take); the window shows what it holds.
#include "core/count_history.h"
#include "core/date_text.h"
#include "core/file_stamp.h"
#include "core/press_journal.h"
#include "core/program_folder.h"
#include "core/prompts.h"
#include "core/question_table.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace morrowby {

using NowFn = std::function<QDateTime()>;

// What the start-up finds in the journal.
struct ReplayCheck {
    enum class Verdict { Nothing, Offer, Refused } verdict = Verdict::Nothing;
    QString refusal; // why a refused journal cannot be replayed
};

class TallyDayModel {
public:
    // `now` gives the journal's times; by default today's date (from
    // `today`) with the clock's time.
    TallyDayModel(ProgramFolder folder, QuestionTable& table, WorkingCopy& edit, Prompts& prompts, TodayFn today,
                  NowFn now = {});

    const QuestionTable& table() const { return t_; }
    PressJournal& journal() { return journal_; }
    // Status panel 1: what the last operation did.
    const QString& status() const { return status_; }
    void setStatus(const QString& text) { status_ = text; }

    bool loaded() const { return !t_.DayFileName.isEmpty(); }
    // The day file a save writes now: the loaded day's, or for a fresh copy
    // of the template the date it belongs to (the save's, or for a day
    // recovered from the journal the date of its load).
    QString saveName() const;
    // The date of a recovered day never saved; invalid otherwise.
    QDate pendingDate() const { return pendingDate_; }
    // Counts in memory that differ from what the day's file (or the
    // template, at 0) holds.
    bool hasUnsaved() const;
    // The stored files were rewritten with another list: no count or save
    // until the day is loaded again.
    bool stale() const { return stale_; }
    // False while the journal cannot be written.
    bool protectedByJournal() const { return !journalFailing_; }
    // The journal's file cannot be used this run (the start-up said why):
    // counting goes on unprotected, without a message at every press.
    void journalUnavailable();

    // The loads. While counts are unsaved they ask first (save, keep aside,
    // or cancel). False: the table is as it was.
    bool loadToday();
    bool loadDay(const QString& name);

    // "+" (step 1) or "-" (step -1) on the question at `position`, counting
    // from `shown` (the numeric value of its box). The new count; nothing
    // when nothing changed.
    std::optional<CountValue> press(int position, double shown, int step);
    // The counts changed, before and after as applied; nothing when there
    // was nothing to take back (or do again).
    std::optional<std::vector<CountChange>> undo();
    std::optional<std::vector<CountChange>> redo();
    // Every count of the day set to 0, as one step. False when there is none.
    bool reset();
    // The save ("儲存"); false when nothing was written (the reason was said).
    bool save();

    // Whether the journal's unsaved changes may be offered back.
    ReplayCheck checkReplay(const UnsavedChanges& changes);
    // Loads their day and replays them; false when the day cannot be loaded.
    bool recover(const UnsavedChanges& changes);

    // The list editor saved the day and rewrote every stored file.
    void listRewritten();
    // Loads the day shown again from its rewritten file; false when there
    // was nothing to reload or it could not be read.
    bool reloadRewritten();

private:
    // `askFirst`: unsaved counts are asked about before they are replaced.
    // `chooseName` names the file, asked again after a save that the
    // question started.
    bool loadFile(const std::function<QString()>& chooseName, bool startsDay, bool askFirst);
    bool mayLeaveDay();
    bool keepUnsavedAside();
    bool mayOverwrite(const QString& name);
    bool refusedWhileStale();
    // Journals one action before the table shows it; a checkpoint of the
    // whole day instead after the journal could not be written.
    void journalled(JournalKind kind, int step, const std::vector<CountChange>& changes);
    std::vector<CountChange> applyStep(JournalKind kind, const CountStep& step, bool undoing);
    QString folderId();
    QString dayLabel(const QString& name) const;

    ProgramFolder folder_;
    QuestionTable& t_;
    WorkingCopy& edit_;
    Prompts& prompts_;
    TodayFn today_;
    NowFn now_;
    PressJournal journal_;
    CountHistory history_;
    QString journalDay_; // the day the journal's entries name
    std::optional<QString> folderId_;
    // The counts the day's file holds (the template's: 0), as last read or written.
    std::array<CountValue, TableCapacity> stored_{};
    // The day file as this table last read or wrote it.
    QString seenName_;
    FileStamp seen_;
    QDate pendingDate_;
    bool stale_ = false;
    bool journalFailing_ = false;
    bool checkpointDue_ = false;
    QString status_;
    QString asideNote_; // where the unsaved counts of the day before were kept, for the load's status
};

} // namespace morrowby
