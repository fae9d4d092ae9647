// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/team_days.h"

#include "core/count_value.h"
#include "core/listed_day.h"
#include "core/native_file.h"
#include "core/question_table.h"

#include <algorithm>

namespace morrowby {

namespace {

// Surveys the sources for their days and question texts, sums the counts of listed dates over
// those sources, and reads the numbers and texts of one file's records. The three readers hand
// their work to runSourceJobs; a job builds its result in a local and moves it into a shared slot
// once complete. The caller looks only at slots whose job ended, because a job given up may still
// be running and writing. That is also why the jobs capture shared pointers and copies, not
// references to the caller's arguments.
QString silentMessage(const DaySource& source, std::chrono::milliseconds deadline)
{
    // Seconds are rounded up and never shown below 1: a deadline of 1500 ms gives 2499 / 1000 = 2,
    // and 0 ms gives 0, raised to 1.
    return QStringLiteral("「%1」（%2）超過 %3 秒沒有回應")
        .arg(source.name, toQString(source.root))
        .arg(std::max<long long>(1, (deadline.count() + 999) / 1000));
}

} // namespace

std::vector<SourceSurvey> surveySources(const std::vector<DaySource>& sources,
                                        const std::shared_ptr<DayFileAccess>& access,
                                        const std::shared_ptr<ReadProgress>& progress,
                                        std::chrono::milliseconds deadline)
{
    // Sized before the threads start and not resized later, so each job can write its own element
    // without a lock. The jobs share ownership, which keeps the vector alive for one that outlasts
    // this call.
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
                // When the status cannot be had, device and inode stay 0 and the survey goes on;
                // the source is not reported as a problem for it.
                NativeStatus folder;
                if (!nativeStatus(source.root, folder, Links::Follow)) {
                    survey.device = folder.device;
                    survey.inode = folder.inode;
                }
                // Stopping here leaves the slot as it was and the days already listed are dropped;
                // the caller words the problem itself.
                if (!beat())
                    return;
                // A template that cannot be read leaves `questions` empty and sets no problem, so
                // the source still counts with its days.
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
        // The slot is copied only for a job that ended; for the others even looking at it would
        // race with a late write.
        if (ended[i])
            out[i] = (*found)[i];
        else if (!progress->cancel)
            out[i].problem = Error{silentMessage(sources[i], deadline)};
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
    // std::unique drops only equal neighbours, so the sort has to come first.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

std::optional<int> firstDifference(const QStringList& ours, const QStringList& list)
{
    const qsizetype common = std::min(ours.size(), list.size());
    for (qsizetype i = 0; i < common; ++i)
        if (ours[i] != list[i])
            return int(i);
    // One list may be the start of the other: with 3 and 5 questions and the first 3 alike, the
    // answer is 3, the first index only one of them has.
    if (ours.size() != list.size())
        return int(common);
    return std::nullopt;
}

namespace {

// What one source's thread found for its files: per listed date, whether its
// file was read and its counts (questions of them in a row).
struct SourceRead {
    std::vector<char> present;
    // One flat block, date d starting at d * width: with 20 questions, question 5 of date 3 is at
    // 65. Rows of dates not read stay 0, and `present` tells them from real zeros.
    std::vector<long long> counts;
    std::vector<FileStamp> stamps;
    std::vector<std::size_t> fresh; // dates read from their file, for the cache
    QStringList problems;
};

// Progress is told in steps: one shared counter touched by every thread for
// every file costs more than the reading.
constexpr int ProgressStep = 32;

} // namespace

TeamCounts readTeamCounts(const std::vector<DaySource>& sources, const std::vector<QSet<QString>>& daysOf,
                          const QStringList& listed, int questions, const std::shared_ptr<DayFileAccess>& access,
                          DaySumsCache* cache, const std::shared_ptr<ReadProgress>& progress,
                          std::chrono::milliseconds deadline, bool eachSource)
{
    const int n = std::clamp(questions, 0, TableCapacity);
    const std::size_t width = std::size_t(n);
    TeamCounts out;
    // Names that leave the report folder are refused once, for every source.
    QStringList names;
    // Kept in step with `names`: index d means the same date in both, and in every per-date array
    // below.
    auto utf8 = std::make_shared<std::vector<NativePath>>();
    for (const QString& name : listed) {
        if (auto problem = listedNameProblem(name)) {
            out.problems << problem->message;
        } else {
            names << name;
            utf8->push_back(nativeName(name));
        }
    }
    const std::size_t days = std::size_t(names.size());
    // Each source's thread finds which dates it holds; the progress counts
    // every date of every source and steps over those a source lacks.
    progress->total += int(days * sources.size());

    auto reads = std::make_shared<std::vector<SourceRead>>(sources.size());
    auto where = std::make_shared<const std::vector<DaySource>>(sources);
    // The threads look dates up in this snapshot and never touch the cache itself; new counts are
    // stored after the jobs, on the calling thread.
    std::shared_ptr<const DaySumsMap> known = cache ? cache->snapshot() : nullptr;
    std::shared_ptr<const std::vector<NativePath>> dayNames = utf8;
    auto listedNames = std::make_shared<const QStringList>(names);
    auto held = std::make_shared<const std::vector<QSet<QString>>>(daysOf);
    const std::vector<bool> ended = runSourceJobs(
        int(sources.size()),
        [reads, where, dayNames, listedNames, held, known, access, progress, n, width, days](int s, const Beat& beat) {
            const DaySource& source = (*where)[std::size_t(s)];
            SourceRead read;
            read.present.assign(days, 0);
            read.counts.assign(days * width, 0);
            read.stamps.resize(days);
            const NativePath report = source.report().native() + NativePathChar('/');
            const FolderSums* cached = known ? DaySumsCache::folder(*known, report) : nullptr;
            const auto stamps = access->stampsOf(report);
            NativePath name;
            DayRecordsReader reader;
            std::vector<std::size_t> files;
            // A source with no set in `daysOf` is taken to hold none of the dates: it opens no
            // file and its whole share of the progress is stepped over.
            if (std::size_t(s) < held->size())
                for (std::size_t d = 0; d < days; ++d)
                    if ((*held)[std::size_t(s)].contains((*listedNames)[qsizetype(d)]))
                        files.push_back(d);
            progress->done += int(days - files.size());
            int untold = 0;
            for (const std::size_t d : files) {
                if (!beat())
                    return;
                // With 70 files, 32 is added at the 32nd and again at the 64th, and the last 6
                // after the loop. Files that fail are counted too, so the total is still reached.
                if (++untold == ProgressStep) {
                    progress->done += untold;
                    untold = 0;
                }
                // Taken before the file is read: if the file changes in between, its counts are
                // filed under the older stamp rather than passing for those of a newer one.
                const FileStamp stamp = stamps->stamp((*dayNames)[d]);
                long long* into = read.counts.data() + d * width;
                if (const auto* hit = DaySumsCache::find(cached, (*dayNames)[d], stamp, n)) {
                    std::copy(hit->begin(), hit->end(), into);
                } else if (auto failed = access->read(reader, name.assign(report).append((*dayNames)[d]), n)) {
                    read.problems << QStringLiteral("「%1」%2").arg(source.name, failed->message);
                    // `present` stays 0, so this source is left out of the date while the other
                    // sources still count for it.
                    continue;
                } else {
                    for (int j = 0; j < n; ++j)
                        into[j] = wholeCount(reader.count(j));
                    // Without a stamp there is nothing to check a cached entry against later, so
                    // such counts are used now but not stored.
                    if (stamp.exists)
                        read.fresh.push_back(d);
                }
                read.present[d] = 1;
                read.stamps[d] = stamp;
            }
            progress->done += untold;
            (*reads)[std::size_t(s)] = std::move(read);
        },
        progress, deadline);
    // Read once, so that all sources below are judged by the same answer even if the operator
    // cancels meanwhile.
    out.cancelled = progress->cancel.load();
    known.reset(); // the cache may now change without a copy

    // Only the sources that ended are looked at: one given up may still be
    // writing its own part.
    std::vector<const SourceRead*> use(sources.size(), nullptr);
    for (std::size_t s = 0; s < sources.size(); ++s) {
        if (!ended[s]) {
            if (!out.cancelled)
                out.silent << silentMessage(sources[s], deadline);
            continue;
        }
        const SourceRead& read = (*reads)[s];
        use[s] = &read;
        out.problems << read.problems;
        // This comes before the return for a cancelled reading, so what the finished sources read
        // is kept for the next time.
        if (cache) {
            const NativePath report = sources[s].report().native() + NativePathChar('/');
            for (const std::size_t d : read.fresh) {
                const long long* from = read.counts.data() + d * width;
                cache->store(report, (*utf8)[d], read.stamps[d], std::vector<long long>(from, from + width));
            }
        }
    }
    if (out.cancelled)
        return out;

    // Dates in list order; within a date the sources in their order. A date
    // is summed whole or left out (no sum of counts within their limit can
    // leave 128 bits).
    std::vector<__int128> wide(days * width, 0);
    std::vector<std::vector<int>> from(days);
    for (std::size_t s = 0; s < sources.size(); ++s) {
        if (!use[s])
            continue;
        for (std::size_t d = 0; d < days; ++d) {
            if (!use[s]->present[d])
                continue;
            const long long* counts = use[s]->counts.data() + d * width;
            __int128* into = wide.data() + d * width;
            for (std::size_t j = 0; j < width; ++j)
                into[j] += counts[j];
            from[d].push_back(int(s));
        }
    }
    std::size_t lastDay = days, lastSource = 0;
    for (std::size_t d = 0; d < days; ++d) {
        if (from[d].empty())
            continue;
        const __int128* summed = wide.data() + d * width;
        // Narrowed first and compared with the wide sum after: a total beyond long long comes back
        // as another number. Two counts of 5e18 would make 1e19, over the limit of about 9.22e18.
        std::vector<long long> sum(summed, summed + width);
        bool fits = true;
        for (std::size_t j = 0; j < width; ++j)
            fits = fits && summed[j] == __int128(sum[j]);
        if (!fits) {
            out.problems
                << QStringLiteral("%1：加上各台的次數後總和超出可計算的範圍，這一天沒有計入").arg(names[qsizetype(d)]);
            // Leaving before any list is added to keeps `days`, `perDay`, `sourcesOfDay` and
            // `perSource` at matching indexes.
            continue;
        }
        // Must run before from[d] is moved away below, since it walks the same source numbers.
        if (eachSource) {
            std::vector<std::vector<long long>> each;
            for (const int s : from[d]) {
                const long long* counts = use[std::size_t(s)]->counts.data() + d * width;
                each.emplace_back(counts, counts + width);
            }
            out.perSource.push_back(std::move(each));
        }
        // Moves on only for dates that were summed, so the last file belongs to a day in the
        // result. Its value `days` means there was none, and lastFile then stays empty.
        lastDay = d;
        lastSource = std::size_t(from[d].back());
        out.days << names[qsizetype(d)];
        out.perDay.push_back(std::move(sum));
        out.sourcesOfDay.push_back(std::move(from[d]));
    }
    if (lastDay < days)
        out.lastFile = fs::path(sources[lastSource].report().native() + '/' + (*utf8)[lastDay]);
    return out;
}

// Runs as a single job that never calls its beat, so the whole read has to end within one
// deadline.
std::optional<DayRecords> readQuestionTexts(const std::shared_ptr<DayFileAccess>& access, const fs::path& path,
                                            int questions, const std::shared_ptr<ReadProgress>& progress,
                                            std::chrono::milliseconds deadline)
{
    auto found = std::make_shared<std::optional<DayRecords>>();
    const std::vector<bool> ended = runSourceJobs(
        1,
        [found, access, path, questions](int, const Beat&) {
            DayRecordsReader reader;
            if (access->read(reader, path.native(), questions))
                return;
            reader.keep();
            DayRecords records;
            for (int j = 0; j < reader.size(); ++j)
                records.push_back({reader.keptNumber(j), true, reader.keptText(j), reader.count(j)});
            *found = std::move(records);
        },
        progress, deadline);
    // `found` is looked at only when the job ended; a failed read ended too, but left it empty, so
    // both cases give nothing.
    return ended[0] ? *found : std::nullopt;
}

} // namespace morrowby
