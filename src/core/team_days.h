// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The day files of several sources (this desk and other desks) read for one
// computation: first which days each source has and what its question list
// is, then the counts of every listed date of every source that has it.
// Each source is read on a thread of its own (source_threads.h); a source
// that is missing, cannot be read or stops answering is named and left out,
// the others go on. Nothing is ever written to a source's folder.
#include "core/day_file_access.h"
#include "core/day_sums_cache.h"
#include "core/source_threads.h"

#include <QSet>
#include <optional>

namespace morrowby {

// A place day files come from: this desk (本機) or another desk.
struct DaySource {
    QString name;
    fs::path root; // its program folder
    bool local = false;
    fs::path report() const { return root / "Report"; }
};

// What a source holds, or why it could not be asked.
struct SourceSurvey {
    Failure problem;
    quint64 device = 0, inode = 0;        // which folder it is, whatever its path's name
    QStringList days;                     // its day files, sorted by name
    std::optional<QStringList> questions; // its template's texts; none when it has no readable template
};

// Lists every source's day files and reads its template, in parallel.
std::vector<SourceSurvey> surveySources(const std::vector<DaySource>& sources,
                                        const std::shared_ptr<DayFileAccess>& access,
                                        const std::shared_ptr<ReadProgress>& progress,
                                        std::chrono::milliseconds deadline = SourceDeadline);

// Every day file name of the sources, once each, sorted by name.
QStringList mergedDays(const std::vector<QStringList>& daysOfSources);

// The first question at which `list` differs from `ours` (0-based), or nothing when they agree.
std::optional<int> firstDifference(const QStringList& ours, const QStringList& list);

struct TeamCounts {
    QStringList days;                                           // the listed dates read, in list order
    std::vector<std::vector<long long>> perDay;                 // per day in `days`: the counts summed over the sources
    std::vector<std::vector<int>> sourcesOfDay;                 // per day: the sources whose file was read
    std::vector<std::vector<std::vector<long long>>> perSource; // with eachSource: per day, per entry of sourcesOfDay
    QStringList problems;                                       // one per file left out
    QStringList silent;                                         // sources that stopped answering, by name
    fs::path lastFile;                                          // the last file read, for the question texts
    bool cancelled = false;
};

// Reads the first `questions` counts of every listed date's file from every
// source whose days hold it (`daysOf`, one set per source), through
// `cache` when given; a day is summed whole or left out with a problem.
// `eachSource`: also keep each source's counts (for a table by desk).
TeamCounts readTeamCounts(const std::vector<DaySource>& sources, const std::vector<QSet<QString>>& daysOf,
                          const QStringList& listed, int questions, const std::shared_ptr<DayFileAccess>& access,
                          DaySumsCache* cache, const std::shared_ptr<ReadProgress>& progress,
                          std::chrono::milliseconds deadline = SourceDeadline, bool eachSource = false);

// The numbers and texts of the first `questions` records of `path`, on a
// thread of its own under the same watch; nothing when it cannot be read.
std::optional<DayRecords> readQuestionTexts(const std::shared_ptr<DayFileAccess>& access, const fs::path& path,
                                            int questions, const std::shared_ptr<ReadProgress>& progress,
                                            std::chrono::milliseconds deadline = SourceDeadline);

} // namespace morrowby
