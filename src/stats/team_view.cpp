// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/team_view.h"

#include "stats/exchange_sort.h"

#include <algorithm>

namespace morrowby {

// Turns a choice of source into the folders to ask, filters their answers, and reshapes the counts
// read into a ranking, rises, CSV rows and chart lines. The choice numbers follow the order built
// here: 0 is this desk, then the desks in turn, then all of them; sourcesOf and listing rely on
// that order. The functions outside the class keep no state and work on the counts they are given.
QStringList TeamView::choices() const
{
    QStringList out{LocalSourceName};
    for (const Desk& desk : desks_)
        out << desk.name;
    if (!desks_.empty())
        out << AllSourcesName;
    return out;
}

std::vector<DaySource> TeamView::sourcesOf(int choice) const
{
    const DaySource local{LocalSourceName, folder_.root, true};
    // With three desks, choice 2 is desks_[1] and choice 4 is all. A number outside the list, such
    // as -1, falls through to this desk alone.
    if (choice >= 1 && choice <= int(desks_.size())) {
        const Desk& desk = desks_[std::size_t(choice - 1)];
        return {{desk.name, desk.folder, false}};
    }
    std::vector<DaySource> out{local};
    if (isAll(choice))
        for (const Desk& desk : desks_)
            out.push_back({desk.name, desk.folder, false});
    return out;
}

SourceListing TeamView::listing(int choice, const std::vector<SourceSurvey>& survey, const QStringList& ours) const
{
    const std::vector<DaySource> asked = sourcesOf(choice);
    SourceListing out;
    QStringList silent, differing;
    std::vector<QStringList> days;
    std::vector<std::size_t> taken;
    // Answers are matched to sources by index, so `survey` must come from sourcesOf for the same
    // choice and the same desks.
    for (std::size_t i = 0; i < asked.size() && i < survey.size(); ++i) {
        const SourceSurvey& s = survey[i];
        if (s.problem) {
            silent << s.problem->message;
            continue;
        }
        // These checks apply only to other desks under the choice of all; this desk and a desk
        // chosen alone are taken as soon as they answer without a problem.
        if (isAll(choice) && !asked[i].local) {
            // One folder under two names would be counted twice.
            const auto twin = std::find_if(taken.begin(), taken.end(), [&](std::size_t t) {
                // Inode 0 counts as unknown and matches nothing. `taken` can include this desk, so
                // a desk entry that points back to this desk's own folder is left out too.
                return s.inode != 0 && survey[t].device == s.device && survey[t].inode == s.inode;
            });
            if (twin != taken.end()) {
                differing
                    << QStringLiteral("「%1」的資料夾和「%2」是同一個資料夾").arg(asked[i].name, asked[*twin].name);
                continue;
            }
            if (!s.questions) {
                differing << QStringLiteral("「%1」沒有可讀的問題清單 Report/sample.tx_").arg(asked[i].name);
                continue;
            }
            if (const auto at = firstDifference(ours, *s.questions)) {
                const auto text = [at](const QStringList& list) {
                    // The position may lie past the end of the shorter list: if it is 2 and a list
                    // has two questions, the message speaks of question 3 and says that this list
                    // has none.
                    return *at < list.size() ? QStringLiteral("「%1」").arg(list[*at])
                                             : QStringLiteral("（沒有這一題）");
                };
                differing << QStringLiteral("「%1」的問題清單和本機不同，從第 %2 題起：本機是%3，「%1」是%4")
                                 .arg(asked[i].name)
                                 .arg(*at + 1)
                                 .arg(text(ours), text(*s.questions));
                // Both texts go in with one arg call, so a "%4" inside a question text is not
                // taken for a placeholder.
                continue;
            }
        }
        // Only a desk chosen alone sets the count; otherwise it stays -1. The limit is applied
        // before the cast to int.
        if (!isAll(choice) && !asked[i].local && s.questions)
            out.questions = int(std::min<qsizetype>(s.questions->size(), TableCapacity));
        // `taken` keeps survey indices, which run ahead of the positions in out.sources once a
        // source has been skipped.
        taken.push_back(i);
        out.sources.push_back(asked[i]);
        out.daysOf.emplace_back(s.days.begin(), s.days.end());
        days.push_back(s.days);
    }
    out.days = mergedDays(days);
    QStringList parts;
    if (!silent.isEmpty())
        parts << QStringLiteral("下列其他台沒有回應或無法讀取，沒有列入：\n\n") + silent.join(u'\n');
    if (!differing.isEmpty())
        parts << QStringLiteral("下列其他台沒有列入全部：\n\n") + differing.join(u'\n');
    out.message = parts.join(QStringLiteral("\n\n"));
    return out;
}

// Each non-empty list gives one block, with a blank line between the two; with both lists empty
// the join gives an empty string.
QString teamReadingMessage(const TeamCounts& counts, const QString& consequence)
{
    QStringList parts;
    if (!counts.silent.isEmpty())
        parts << QStringLiteral("下列其他台沒有回應，%1：\n\n%2").arg(consequence, counts.silent.join(u'\n'));
    if (!counts.problems.isEmpty())
        parts << QStringLiteral("下列 %1 個檔案無法讀取，%2：\n\n%3")
                     .arg(counts.problems.size())
                     .arg(consequence, counts.problems.join(u'\n'));
    return parts.join(QStringLiteral("\n\n"));
}

TeamRanking rankTeamCounts(const TeamCounts& counts, int questions, const DayRecords& texts)
{
    const int n = std::clamp(questions, 0, TableCapacity);
    DaySums sums;
    // With no days the sums stay unset, so the ranks show empty counts instead of 0. Each day must
    // hold at least n counts, as the index is not checked.
    for (const auto& day : counts.perDay)
        for (int j = 0; j < n; ++j)
            sums.sum[std::size_t(j)] = sums.sum[std::size_t(j)].value_or(0) + day[std::size_t(j)];
    // Questions beyond the end of `texts` still take part in the ranking, with an empty text.
    for (int j = 0; j < n && j < int(texts.size()); ++j) {
        sums.number[std::size_t(j)] = texts[std::size_t(j)].number;
        sums.text[std::size_t(j)] = texts[std::size_t(j)].text;
    }
    TeamRanking out;
    out.top = rankSums(sums, n);
    // These are the same values that rankSums sorts, unset as 0, so position[k] is the question
    // shown in top[k]. A change to one of the two must be made to the other.
    std::vector<long long> values(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        values[std::size_t(j)] = sums.sum[std::size_t(j)].value_or(0);
    const std::vector<int> order = exchangeSortOrder(values);
    out.position.fill(-1);
    for (int k = 0; k < std::min(n, RankRows); ++k)
        out.position[std::size_t(k)] = order[std::size_t(k)];
    return out;
}

std::vector<std::optional<Rise>> risesOnLastDay(const TeamCounts& counts, const TeamCounts& history, int questions)
{
    const int n = std::clamp(questions, 0, TableCapacity);
    std::vector<std::optional<Rise>> out(static_cast<std::size_t>(n));
    // back() below needs at least one day; without one, each question keeps an empty rise.
    if (counts.perDay.empty())
        return out;
    for (int j = 0; j < n; ++j) {
        std::vector<long long> earlier;
        for (const auto& day : history.perDay)
            earlier.push_back(day[std::size_t(j)]);
        out[std::size_t(j)] = riseOf(counts.perDay.back()[std::size_t(j)], earlier);
    }
    return out;
}

std::vector<CsvDay> teamCsvDays(const TeamCounts& counts, const std::vector<DaySource>& sources,
                                const DayRecords& texts)
{
    std::vector<CsvDay> out;
    for (std::size_t d = 0; d < counts.perSource.size(); ++d)
        for (std::size_t e = 0; e < counts.perSource[d].size(); ++e) {
            // `e` counts only the entries of this day, and sourcesOfDay turns it into an index in
            // `sources`: if source 2 is the only entry, e = 0 leads to sources[2].
            CsvDay day{isoDayDate(counts.days[qsizetype(d)]), {}, sources[std::size_t(counts.sourcesOfDay[d][e])].name};
            const auto& values = counts.perSource[d][e];
            for (std::size_t j = 0; j < values.size(); ++j) {
                DayRecord r;
                if (j < texts.size())
                    r = texts[j];
                // The count in `texts` belongs to another reading, so it is replaced; a question
                // beyond `texts` gets a default record with only its count set.
                r.count = double(values[j]);
                day.records.push_back(r);
            }
            out.push_back(std::move(day));
        }
    return out;
}

DayTrend teamTrend(const TeamCounts& counts, int questions, const std::array<QString, TableCapacity>& labels,
                   const DayRecords& texts)
{
    const int n = std::clamp(questions, 0, TableCapacity);
    DayTrend trend;
    trend.problems = counts.problems;
    std::vector<TrendLine> all(static_cast<std::size_t>(n));
    for (std::size_t d = 0; d < counts.perDay.size(); ++d) {
        // Ten characters are the date part: "03-05-2024.sco" becomes "03-05-2024".
        trend.days << counts.days[qsizetype(d)].left(10);
        for (int q = 0; q < n; ++q) {
            TrendLine& line = all[std::size_t(q)];
            // Each line gets one count per day, zeros included, so counts[d] belongs to days[d].
            line.counts.push_back(counts.perDay[d][std::size_t(q)]);
            line.total += counts.perDay[d][std::size_t(q)];
            const QString fallback = std::size_t(q) < texts.size() ? texts[std::size_t(q)].text : QString();
            // A label given by the caller wins over the text from the files.
            line.text = labels[std::size_t(q)].isEmpty() ? fallback : labels[std::size_t(q)];
        }
    }
    // Without days the lines would have no points, so none are returned.
    if (!trend.days.isEmpty())
        trend.lines = highestTotals(std::move(all));
    return trend;
}

} // namespace morrowby
