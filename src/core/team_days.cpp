// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/team_days.h"

#include "core/count_value.h"
#include "core/listed_day.h"
#include "core/question_table.h"

#include <QHash>
#include <algorithm>

namespace morrowby {

namespace {

QString silentMessage(const DaySource& source)
{
    return QStringLiteral("「%1」（%2）超過 %3 秒沒有回應")
        .arg(source.name, toQString(source.root))
        .arg(SourceDeadline.count() / 1000);
}

} // namespace

std::vector<SourceSurvey> surveySources(const std::vector<DaySource>& sources,
                                        const std::shared_ptr<DayFileAccess>& access,
                                        const std::shared_ptr<ReadProgress>& progress,
                                        std::chrono::milliseconds deadline)
{
    auto found = std::make_shared<std::vector<SourceSurvey>>(sources.size());
    auto where = std::make_shared<std::vector<DaySource>>(sources);
    progress->total += int(sources.size());
    const std::vector<bool> ended = runSourceJobs(
        int(sources.size()),
        [found, where, access, progress](int i, const Beat& beat) {
            const DaySource& source = (*where)[std::size_t(i)];
            SourceSurvey survey;
            auto days = access->listDays(source.report());
            if (!days) {
                survey.problem = Error{QStringLiteral("「%1」：%2").arg(source.name, days.error())};
            } else {
                survey.days = *days;
                if (!beat())
                    return;
                auto texts = access->questionTexts(source.report() / "sample.tx_");
                if (texts)
                    survey.questions = *texts;
            }
            (*found)[std::size_t(i)] = std::move(survey);
            ++progress->done;
        },
        progress, deadline);
    std::vector<SourceSurvey> out(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (ended[i])
            out[i] = (*found)[i];
        else if (!progress->cancel)
            out[i].problem = Error{silentMessage(sources[i])};
        else
            out[i].problem = Error{QStringLiteral("已取消")};
    }
    return out;
}

QStringList mergedDays(const std::vector<QStringList>& daysOfSources)
{
    QStringList all;
    for (const QStringList& days : daysOfSources)
        all << days;
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

std::optional<int> firstDifference(const QStringList& ours, const QStringList& list)
{
    const qsizetype common = std::min(ours.size(), list.size());
    for (qsizetype i = 0; i < common; ++i)
        if (ours[i] != list[i])
            return int(i);
    if (ours.size() != list.size())
        return int(common);
    return std::nullopt;
}

namespace {

// What one source's thread found for its files.
struct SourceRead {
    std::vector<std::optional<std::vector<long long>>> counts; // per listed date
    QStringList problems;
    std::vector<std::pair<fs::path, FileStamp>> stamps;                // per listed date: the file read
    std::vector<std::pair<std::size_t, std::vector<long long>>> fresh; // dates read from the file, for the cache
    std::vector<std::size_t> cached;                                   // dates found in the cache
};

} // namespace

TeamCounts readTeamCounts(const std::vector<DaySource>& sources, const std::vector<QSet<QString>>& daysOf,
                          const QStringList& listed, int questions, const std::shared_ptr<DayFileAccess>& access,
                          DaySumsCache* cache, const std::shared_ptr<ReadProgress>& progress,
                          std::chrono::milliseconds deadline)
{
    const int n = std::clamp(questions, 0, TableCapacity);
    TeamCounts out;
    // Names that leave the report folder are refused once, for every source.
    QStringList names;
    for (const QString& name : listed) {
        if (auto problem = listedNameProblem(name))
            out.problems << problem->message;
        else
            names << name;
    }
    auto files = std::make_shared<std::vector<std::vector<std::size_t>>>(sources.size());
    int total = 0;
    for (std::size_t s = 0; s < sources.size(); ++s)
        for (std::size_t d = 0; d < std::size_t(names.size()); ++d)
            if (s < daysOf.size() && daysOf[s].contains(names[qsizetype(d)])) {
                (*files)[s].push_back(d);
                ++total;
            }
    progress->total += total;

    auto reads = std::make_shared<std::vector<SourceRead>>(sources.size());
    auto where = std::make_shared<std::vector<DaySource>>(sources);
    auto dayNames = std::make_shared<QStringList>(names);
    std::shared_ptr<const DaySumsMap> known = cache ? cache->snapshot() : nullptr;
    const std::vector<bool> ended = runSourceJobs(
        int(sources.size()),
        [reads, where, dayNames, files, known, access, progress, n](int s, const Beat& beat) {
            SourceRead read;
            read.counts.resize(std::size_t(dayNames->size()));
            read.stamps.resize(std::size_t(dayNames->size()));
            const std::string report = (*where)[std::size_t(s)].report().native() + '/';
            DayRecordsReader reader;
            for (const std::size_t d : (*files)[std::size_t(s)]) {
                if (!beat())
                    return;
                const QString& name = (*dayNames)[qsizetype(d)];
                fs::path path(report + name.toUtf8().toStdString());
                const FileStamp stamp = access->stamp(path);
                if (const auto* hit = known ? DaySumsCache::find(*known, path.native(), stamp, n) : nullptr) {
                    read.counts[d] = *hit;
                    read.cached.push_back(d);
                } else if (auto failed = access->read(reader, path, n)) {
                    read.problems << QStringLiteral("「%1」%2").arg((*where)[std::size_t(s)].name, failed->message);
                    ++progress->done;
                    continue;
                } else {
                    std::vector<long long> counts(static_cast<std::size_t>(n));
                    for (int j = 0; j < n; ++j)
                        counts[std::size_t(j)] = wholeCount(reader.count(j));
                    read.counts[d] = counts;
                    if (stamp.exists)
                        read.fresh.emplace_back(d, std::move(counts));
                }
                read.stamps[d] = {std::move(path), stamp};
                ++progress->done;
            }
            (*reads)[std::size_t(s)] = std::move(read);
        },
        progress, deadline);
    out.cancelled = progress->cancel.load();

    for (std::size_t s = 0; s < sources.size(); ++s) {
        if (!ended[s]) {
            if (!out.cancelled)
                out.silent << silentMessage(sources[s]);
            (*reads)[s] = SourceRead{};
            (*reads)[s].counts.resize(std::size_t(names.size()));
            (*reads)[s].stamps.resize(std::size_t(names.size()));
            continue;
        }
        SourceRead& read = (*reads)[s];
        out.problems << read.problems;
        if (cache) {
            for (auto& [d, counts] : read.fresh)
                cache->store(read.stamps[d].first.native(), read.stamps[d].second, counts);
            for (const std::size_t d : read.cached)
                cache->markUsed(read.stamps[d].first.native());
        }
    }
    if (out.cancelled)
        return out;

    // Dates in list order; within a date the sources in their order. A date
    // is summed whole or left out.
    for (std::size_t d = 0; d < std::size_t(names.size()); ++d) {
        std::vector<long long> sum(static_cast<std::size_t>(n), 0);
        std::vector<int> from;
        std::vector<std::vector<long long>> each;
        bool fits = true;
        fs::path last;
        for (std::size_t s = 0; s < sources.size() && fits; ++s) {
            const auto& counts = (*reads)[s].counts[d];
            if (!counts)
                continue;
            for (int j = 0; j < n && fits; ++j)
                fits = addCount(sum[std::size_t(j)], (*counts)[std::size_t(j)]);
            from.push_back(int(s));
            each.push_back(*counts);
            last = (*reads)[s].stamps[d].first;
        }
        if (!fits) {
            out.problems
                << QStringLiteral("%1：加上各台的次數後總和超出可計算的範圍，這一天沒有計入").arg(names[qsizetype(d)]);
            continue;
        }
        if (from.empty())
            continue;
        out.days << names[qsizetype(d)];
        out.perDay.push_back(std::move(sum));
        out.sourcesOfDay.push_back(std::move(from));
        out.perSource.push_back(std::move(each));
        out.lastFile = last;
    }
    return out;
}

std::optional<DayRecords> readQuestionTexts(const std::shared_ptr<DayFileAccess>& access, const fs::path& path,
                                            int questions, const std::shared_ptr<ReadProgress>& progress,
                                            std::chrono::milliseconds deadline)
{
    auto found = std::make_shared<std::optional<DayRecords>>();
    const std::vector<bool> ended = runSourceJobs(
        1,
        [found, access, path, questions](int, const Beat&) {
            DayRecordsReader reader;
            if (access->read(reader, path, questions))
                return;
            reader.keep();
            DayRecords records;
            for (int j = 0; j < reader.size(); ++j)
                records.push_back({reader.keptNumber(j), true, reader.keptText(j), reader.count(j)});
            *found = std::move(records);
        },
        progress, deadline);
    return ended[0] ? *found : std::nullopt;
}

} // namespace morrowby
