// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The 資料來源 of the ranking and report windows: 本機 (this desk alone),
// each other desk of desks.txt by its name, and 全部 (this desk and every
// desk) when there is one. What a choice reads, which desks it leaves out
// and why, and what the windows show from the counts read: the ranking with
// its rising marks, the report's columns, the CSV rows, the chart's lines.
#include "core/desk_list.h"
#include "core/question_rise.h"
#include "core/team_days.h"
#include "stats/counts_csv.h"
#include "stats/day_trend.h"
#include "stats/ranking.h"

namespace morrowby {

// What one choice of source reads, after its desks have been asked.
struct SourceListing {
    std::vector<DaySource> sources;    // the sources read, this desk first
    std::vector<QSet<QString>> daysOf; // per source: its day files
    QStringList days;                  // every day file of them, once, sorted by name
    int questions = -1;                // questions read from each file; -1: the question table's count
    QString message;                   // the desks left out and why; empty when none
};

class TeamView {
public:
    explicit TeamView(ProgramFolder folder) : folder_(std::move(folder)) {}

    void setDesks(std::vector<Desk> desks) { desks_ = std::move(desks); }
    const std::vector<Desk>& desks() const { return desks_; }

    // The entries of the source box: 本機, the desks in file order, 全部 when there is a desk.
    QStringList choices() const;
    bool isAll(int choice) const { return !desks_.empty() && choice == int(desks_.size()) + 1; }
    // The sources a choice asks: 本機 alone, one desk, or 本機 and every desk.
    std::vector<DaySource> sourcesOf(int choice) const;

    // What the choice reads after its sources answered `survey`: with 全部
    // a desk that does not answer, or whose question list differs from
    // `ours`, is left out and named; a desk chosen alone ranks with its own list.
    SourceListing listing(int choice, const std::vector<SourceSurvey>& survey, const QStringList& ours) const;

private:
    ProgramFolder folder_;
    std::vector<Desk> desks_;
};

// What the windows read for one computation over the chosen sources.
struct TeamRead {
    TeamCounts counts;
    DayRecords texts;   // of the last file read
    TeamCounts history; // the earlier days of the last one, when asked for
};

// The one message after a reading that names the desks that stopped
// answering and the files left out; empty when everything was read.
QString teamReadingMessage(const TeamCounts& counts, const QString& consequence);

// The ranking of the summed counts; `texts` are the numbers and texts of the
// questions (those of the last file read).
struct TeamRanking {
    TopTen top;
    std::array<int, RankRows> position{}; // the question of each rank, -1 for none
};
TeamRanking rankTeamCounts(const TeamCounts& counts, int questions, const DayRecords& texts);

// Of the questions, those whose count on the last day of `counts` rises far
// above the days of `history` (earlier days, oldest first).
std::vector<std::optional<Rise>> risesOnLastDay(const TeamCounts& counts, const TeamCounts& history, int questions);

// The CSV rows: one per date and source (named by `sources`) and question.
std::vector<CsvDay> teamCsvDays(const TeamCounts& counts, const std::vector<DaySource>& sources,
                                const DayRecords& texts);

// The chart's lines over the listed days, as trendOfListedDays draws them.
DayTrend teamTrend(const TeamCounts& counts, int questions, const std::array<QString, TableCapacity>& labels,
                   const DayRecords& texts);

} // namespace morrowby
