// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desks of a team and the reading of their day files: desks.txt, the
// survey of each desk, the sums over desks, desks that fail or hang, the
// cache, and the rising mark's arithmetic.
#include "support/folder_snapshot.h"
#include "support/temp_program_folder.h"
#include "core/desk_list.h"
#include "core/question_rise.h"
#include "core/team_days.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace morrowby::test {
namespace {

// Follows a team's desks from the list in desks.txt to the counts shown for each day.
// parseDeskList and its relatives turn the file into names and folders, and replaceDeskList writes
// it back only if it is unchanged since it was read. surveySources then finds each desk's days and
// questions, and readTeamCounts adds up the day files, through a drive that the tests can slow
// down and a cache that can skip unchanged files. Sources, surveys and day sets are matched by
// position, so their order must stay the same between the two calls.
TEST(DeskList, ReadsNamesAndPathsSkippingCommentsAndBadLines)
{
    TempProgramFolder here;
    const QByteArray text = "\xEF\xBB\xBF# team\r\n\r\n台北\t/srv/desk a\r\n"
                            "no tab here\n本機\t/x\n高雄\trel/folder\n台北\t/y\n"
                            "\t/z\n";
    const DeskList list = parseDeskList(text, here.root());
    ASSERT_EQ(list.desks.size(), 2u);
    EXPECT_EQ(list.desks[0], (Desk{QStringLiteral("台北"), "/srv/desk a"}));
    // A relative path is resolved against the folder given to the parser, not the working
    // directory.
    EXPECT_EQ(list.desks[1].folder, here.root() / "rel/folder");
    ASSERT_EQ(list.problems.size(), 4);
    EXPECT_TRUE(list.problems[0].contains(QStringLiteral("第 4 行")));
    EXPECT_TRUE(list.problems[2].contains(QStringLiteral("已經有一台叫做「台北」")));

    EXPECT_TRUE(readDeskList(here.folder()).desks.empty()) << "no file, no desks";
    EXPECT_TRUE(readDeskList(here.folder()).problems.isEmpty());
    const DeskList self = parseDeskList("自己\t" + QByteArray(here.root().c_str()), here.root());
    EXPECT_TRUE(self.desks.empty()) << "this desk's own folder counted twice";
    // One bad byte rejects the whole text, including the good line before it.
    EXPECT_EQ(parseDeskList("a\t/b\n\xFF\n", here.root()).desks.size(), 0u) << "not UTF-8";
}

TEST(DeskList, WritesTheFileWholeAndReadsItBack)
{
    TempProgramFolder here;
    const std::vector<Desk> desks{{QStringLiteral("台北"), "/srv/a b"}, {QStringLiteral("Desk 2"), "/srv/c"}};
    ASSERT_FALSE(writeDeskList(here.folder(), desks));
    EXPECT_EQ(readDeskList(here.folder()).desks, desks);
    const QByteArray before = readBytes(here.root() / "desks.txt");
    // 全部 is refused as a desk name. The next list is refused because a line break in a path would
    // split its entry over two lines of the file.
    EXPECT_TRUE(writeDeskList(here.folder(), {{QStringLiteral("全部"), "/x"}}));
    EXPECT_TRUE(writeDeskList(here.folder(), {{QStringLiteral("a"), "/x\ny"}}));
    EXPECT_EQ(readBytes(here.root() / "desks.txt"), before) << "a refused list leaves the file as it was";

    // A pipe at the name is told, not waited on.
    fs::remove(here.root() / "desks.txt");
    // Opening a pipe for reading normally blocks until someone writes to it, so a reader that did
    // not check the file type would hang here.
    ASSERT_EQ(::mkfifo((here.root() / "desks.txt").c_str(), 0600), 0);
    const DeskList piped = readDeskList(here.folder());
    EXPECT_TRUE(piped.desks.empty());
    EXPECT_EQ(piped.problems.size(), 1);
}

// The window's save replaces desks.txt only while it is as the window read
// it, and keeps in Temp a file that held more than its desks.
TEST(DeskList, AReplaceKeepsWhatTheDesksDoNotCarryAndStopsOnAChange)
{
    const std::vector<Desk> desks{{QStringLiteral("台中"), "/srv/b"}};
    // The exact bytes this program writes for one desk. A file equal to them carries nothing
    // beyond its desks, so replacing it loses nothing and no copy is kept.
    const QByteArray ours = deskListBytes({{QStringLiteral("台北"), "/srv/a"}});
    struct Case {
        const char* name;
        std::optional<QByteArray> file; // nothing: no desks.txt
        bool keptInTemp;
    };
    const Case cases[] = {
        {"no file", std::nullopt, false},
        {"as this program writes it", ours, false},
        {"a comment of its own", "# 我們這一組\n台北\t/srv/a\n", true},
        {"a line left out", ours + "no tab\n", true},
        {"Big5, not UTF-8", "\xA5\x78\xA5\x5F\t/srv/a\n", true},
        {"line ends of another editor", "台北\t/srv/a\r\n", true},
    };
    for (const Case& c : cases) {
        TempProgramFolder here;
        if (c.file)
            here.writeBytes("desks.txt", *c.file);
        // This reading is what replaceDeskList compares with the file on disk, so it has to be
        // taken before the replace.
        const DeskFile before = readDeskFile(here.folder());
        const Result<QString> note = replaceDeskList(here.folder(), desks, before);
        ASSERT_TRUE(note) << c.name << ": " << note.error().toStdString();
        EXPECT_EQ(readDeskList(here.folder()).desks, desks) << c.name;
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(here.root() / "Temp"))
            if (entry.path().filename().string().starts_with("desks-"))
                kept.push_back(entry.path());
        EXPECT_EQ(kept.size(), c.keptInTemp ? 1u : 0u) << c.name;
        EXPECT_EQ(note->isEmpty(), !c.keptInTemp) << c.name;
        // The size is tested again because EXPECT_EQ does not stop the test, and kept[0] must
        // exist.
        if (c.keptInTemp && kept.size() == 1) {
            EXPECT_EQ(readBytes(kept[0]), *c.file) << c.name << ": the old file byte for byte";
            EXPECT_TRUE(note->contains(toQString(kept[0]))) << c.name;
        }
    }

    // Changed by another program (or made, or removed) after the window read
    // it: nothing is written.
    for (const bool existed : {true, false}) {
        TempProgramFolder here;
        if (existed)
            here.writeBytes("desks.txt", ours);
        // With existed true the file is read and then removed; with false its absence is read and
        // then a file appears. Both count as a change.
        const DeskFile before = readDeskFile(here.folder());
        const QByteArray other = "高雄\t/srv/c\n";
        if (existed)
            fs::remove(here.root() / "desks.txt");
        else
            here.writeBytes("desks.txt", other);
        const Result<QString> refused = replaceDeskList(here.folder(), desks, before);
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.error().contains(QStringLiteral("被別的程式改過了")));
        // The refusal must leave the other program's result alone: a removed file stays removed,
        // and a new one stays.
        EXPECT_EQ(fs::exists(here.root() / "desks.txt"), !existed);
        if (!existed) {
            EXPECT_EQ(readBytes(here.root() / "desks.txt"), other);
        }
    }

    // No Temp to keep the old file in: nothing is written either.
    TempProgramFolder here;
    here.writeBytes("desks.txt", "# 手寫的\n");
    fs::remove_all(here.root() / "Temp");
    // The comment line would be lost in a rewrite, so a copy is needed first. Without Temp that
    // copy fails, and the old file must stay.
    const Result<QString> noTemp = replaceDeskList(here.folder(), desks, readDeskFile(here.folder()));
    ASSERT_FALSE(noTemp);
    EXPECT_EQ(readBytes(here.root() / "desks.txt"), "# 手寫的\n");
}

// A drive where every open of a day file waits, or hangs for one desk.
class SlowDrive : public DayFileAccess {
public:
    std::chrono::milliseconds delay{0};
    std::string hangUnder; // reads below this folder never come back in time
    // Atomic because reads run on other threads than the test's: readTeamCounts can return while
    // one is still asleep.
    std::atomic<int> opens{0};

    Failure read(DayRecordsReader& reader, const NativePath& path, int count) override
    {
        // Counted before any wait, so a read that hangs is counted too.
        ++opens;
        // rfind with position 0 tests for a prefix. The wait of 1500 ms is well past the 300 ms
        // the hang test allows, yet it ends, so the thread is not stuck for good.
        if (!hangUnder.empty() && path.rfind(hangUnder, 0) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::this_thread::sleep_for(delay);
        return DayFileAccess::read(reader, path, count);
    }
};

// Three desks with overlapping days: here has 10-14, same has 10-14 and 10-15, other has 10-13.
// The first two share a template of four questions, while other has five.
struct Team {
    TempProgramFolder here, same, other;
    std::vector<DaySource> sources;
    // Shared, so that a read still sleeping after its caller gave up can keep the drive alive.
    std::shared_ptr<SlowDrive> drive = std::make_shared<SlowDrive>();

    Team()
    {
        for (auto* desk : {&here, &same, &other})
            desk->writeDayFile("sample.tx_", std::vector<double>(4, 0.0));
        // Replaces the four-record template the loop above has just written for this desk.
        other.writeDayFile("sample.tx_", numberedRecords(5));
        here.writeDayFile("10-14-1999.sco", {1, 2, 3, 4});
        same.writeDayFile("10-14-1999.sco", {10, 0, 0, 1});
        same.writeDayFile("10-15-1999.sco", {5, 5, 5, 5});
        other.writeDayFile("10-13-1999.sco", {7, 7, 7, 7});
        // The positions here are the indices used in the surveys and in sourcesOfDay: 0 for here,
        // 1 for same, 2 for other. The flag marks this program's own desk.
        sources = {{LocalSourceName, here.root(), true},
                   {QStringLiteral("同"), same.root()},
                   {QStringLiteral("異"), other.root()}};
    }

    // Keeps one set for each survey entry, even an empty one, so that position i still means desk
    // i.
    std::vector<QSet<QString>> daysOf(const std::vector<SourceSurvey>& survey) const
    {
        std::vector<QSet<QString>> out;
        for (const SourceSurvey& s : survey)
            out.emplace_back(s.days.begin(), s.days.end());
        return out;
    }
};

TEST(TeamDays, SurveysEachDeskAndSumsEveryListedDateOverTheDesks)
{
    Team t;
    const FolderSnapshot before = snapshotFolder(t.same.root());
    auto progress = std::make_shared<ReadProgress>();
    const auto survey = surveySources(t.sources, t.drive, progress);
    ASSERT_EQ(survey.size(), 3u);
    EXPECT_EQ(survey[1].days, (QStringList{"10-14-1999.sco", "10-15-1999.sco"}));
    EXPECT_EQ(mergedDays({survey[0].days, survey[1].days, survey[2].days}),
              (QStringList{"10-13-1999.sco", "10-14-1999.sco", "10-15-1999.sco"}));
    EXPECT_EQ(firstDifference(*survey[0].questions, *survey[1].questions), std::nullopt);
    // The index counts from 0, so 4 is the fifth question, which only the third desk has.
    EXPECT_EQ(firstDifference(*survey[0].questions, *survey[2].questions), 4) << "one question more";

    const TeamCounts counts = readTeamCounts(t.sources, t.daysOf(survey), {"10-14-1999.sco", "10-15-1999.sco"}, 4,
                                             t.drive, nullptr, progress);
    ASSERT_EQ(counts.days, (QStringList{"10-14-1999.sco", "10-15-1999.sco"}));
    // Summed question by question over the two desks with this date: 1+10, 2+0, 3+0 and 4+1.
    EXPECT_EQ(counts.perDay[0], (std::vector<long long>{11, 2, 3, 5}));
    EXPECT_EQ(counts.sourcesOfDay[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(counts.perDay[1], (std::vector<long long>{5, 5, 5, 5}));
    EXPECT_TRUE(counts.problems.isEmpty());
    EXPECT_EQ(snapshotFolder(t.same.root()), before) << "another desk's folder is only read";
    // Both calls above were given the same progress object, so the two numbers must agree after
    // the survey and the reading together.
    EXPECT_EQ(progress->done.load(), progress->total.load());
}

TEST(TeamDays, NamesDesksThatAreMissingHoldAPipeOrHangAndReadsTheRest)
{
    Team t;
    ASSERT_EQ(::mkfifo((t.other.root() / "Report" / "10-14-1999.sco").c_str(), 0600), 0);
    t.sources.push_back({QStringLiteral("不在"), t.here.root() / "no such desk"});
    // A pipe where a desk's Report or its template should be is not waited on.
    TempProgramFolder piped;
    // fs::remove deletes a directory only when it is empty, so this relies on a new
    // TempProgramFolder having nothing in Report.
    fs::remove(piped.root() / "Report");
    ASSERT_EQ(::mkfifo((piped.root() / "Report").c_str(), 0600), 0);
    t.sources.push_back({QStringLiteral("管"), piped.root()});
    fs::remove(t.same.root() / "Report" / "sample.tx_");
    ASSERT_EQ(::mkfifo((t.same.root() / "Report" / "sample.tx_").c_str(), 0600), 0);
    auto progress = std::make_shared<ReadProgress>();
    const auto survey = surveySources(t.sources, t.drive, progress);
    EXPECT_EQ(survey[2].days, QStringList{"10-13-1999.sco"}) << "a pipe is no day file";
    ASSERT_TRUE(survey[3].problem);
    EXPECT_TRUE(survey[3].problem->message.contains(QStringLiteral("不在")));
    ASSERT_TRUE(survey[4].problem);
    EXPECT_TRUE(survey[4].problem->message.contains(QStringLiteral("管")));
    // Losing the template costs this desk its questions but not its days, so it is no problem of
    // the whole desk and its day files are still asked for below.
    EXPECT_FALSE(survey[1].questions) << "a pipe is no template";
    EXPECT_FALSE(survey[1].problem);

    // Set only now, so that just the day files of same hang while the counts are read.
    t.drive->hangUnder = (t.same.root() / "Report").native();
    const auto started = std::chrono::steady_clock::now();
    const TeamCounts counts = readTeamCounts(t.sources, t.daysOf(survey), {"10-14-1999.sco"}, 4, t.drive, nullptr,
                                             progress, std::chrono::milliseconds(300));
    // The limit lies between the 300 ms of patience and the 1500 ms sleep, so waiting for the hung
    // read to finish would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1200)) << "not held by the hang";
    // A desk that does not answer in time is named in silent, apart from the problems.
    ASSERT_EQ(counts.silent.size(), 1);
    EXPECT_TRUE(counts.silent[0].contains(QStringLiteral("同")));
    EXPECT_TRUE(counts.problems.isEmpty()) << counts.problems.join(u'\n').toStdString();
    ASSERT_EQ(counts.days.size(), 1);
    // same is silent, and other's pipe of this date was never listed as a day, so only here's
    // numbers remain.
    EXPECT_EQ(counts.perDay[0], (std::vector<long long>{1, 2, 3, 4})) << "this desk alone";
}

TEST(TeamDays, ACancelEndsTheReadingAtOnce)
{
    Team t;
    // Each read takes 200 ms and the cancel comes after about 50 ms, so it should arrive while the
    // first reads are still waiting.
    t.drive->delay = std::chrono::milliseconds(200);
    auto progress = std::make_shared<ReadProgress>();
    const auto survey = surveySources(t.sources, t.drive, progress);
    std::thread cancel([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        progress->cancel = true;
    });
    const TeamCounts counts = readTeamCounts(t.sources, t.daysOf(survey), {"10-14-1999.sco", "10-15-1999.sco"}, 4,
                                             t.drive, nullptr, progress);
    // The thread uses progress by reference and must end before that goes away. Destroying a
    // thread that is not joined would also terminate the program.
    cancel.join();
    EXPECT_TRUE(counts.cancelled);
    EXPECT_TRUE(counts.silent.isEmpty()) << "a cancel is not a desk that does not answer";
}

TEST(TeamDays, TheCacheReadsOnlyFilesThatChangedAndSurvivesARestart)
{
    Team t;
    auto progress = std::make_shared<ReadProgress>();
    const auto survey = surveySources(t.sources, t.drive, progress);
    const auto days = t.daysOf(survey);
    const QStringList listed{"10-13-1999.sco", "10-14-1999.sco", "10-15-1999.sco"};
    DaySumsCache cache;
    const TeamCounts cold = readTeamCounts(t.sources, days, listed, 4, t.drive, &cache, progress);
    // One file for 10-13, two for 10-14 and one for 10-15. The survey before it adds no opens,
    // since it does not go through read.
    EXPECT_EQ(t.drive->opens.load(), 4);
    const fs::path file = t.here.folder().temp() / toPath(DaySumsCacheName);
    cache.saveInBackground(file);
    // Waits for the background write; without it the load below could find no file or an older
    // one.
    cache.finishSaving();

    DaySumsCache restarted;
    restarted.load(file);
    // Five records are written but four questions are asked for, so the sums below hold only the
    // first four.
    t.same.writeDayFile("10-15-1999.sco", {9, 9, 9, 9, 9}); // another size, another inode
    t.drive->opens = 0;
    const TeamCounts warm = readTeamCounts(t.sources, days, listed, 4, t.drive, &restarted, progress);
    EXPECT_EQ(t.drive->opens.load(), 1) << "only the changed file";
    EXPECT_EQ(warm.perDay[0], cold.perDay[0]);
    EXPECT_EQ(warm.perDay[2], (std::vector<long long>{9, 9, 9, 9}));

    t.drive->opens = 0;
    // Sums kept for four questions must not answer for three, so all four files are opened again.
    readTeamCounts(t.sources, days, listed, 3, t.drive, &restarted, progress);
    EXPECT_EQ(t.drive->opens.load(), 4) << "another number of questions is read again";

    // A cache torn by a power cut (it is not flushed) is no cache.
    QByteArray torn = readBytes(file);
    // Flips one bit in the middle and keeps the length, so the damage can be noticed only from the
    // contents.
    torn[torn.size() / 2] = char(torn[torn.size() / 2] ^ 0x10);
    t.here.writeBytes("Temp/day-sums.cache", torn);
    DaySumsCache damaged;
    damaged.load(file);
    EXPECT_EQ(damaged.size(), 0u);

    // A write that a crash cut off left its file beside: the next save
    // replaces it; a pipe at the cache's name is not waited on.
    t.here.writeBytes("Temp/day-sums.cache.new", "cut off");
    ASSERT_FALSE(restarted.save(file));
    DaySumsCache again;
    again.load(file);
    EXPECT_EQ(again.size(), restarted.size());
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // again still holds the entries of the load before. A load that finds no usable file has to
    // drop them and not keep old sums.
    again.load(file);
    EXPECT_EQ(again.size(), 0u);
    EXPECT_TRUE(again.save(file)) << "nothing but a plain file is replaced";
}

TEST(QuestionRise, MarksACountFarAboveItsUsualDays)
{
    // Ten days that add up to 30, which gives the 3 a day in the tip.
    const std::vector<long long> usual{3, 2, 4, 3, 3, 2, 4, 3, 3, 3};
    const auto rise = riseOf(14, usual);
    ASSERT_TRUE(rise);
    EXPECT_EQ(riseTip(*rise, QStringLiteral("今天")), QStringLiteral("平常每天約 3 次，今天 14 次"));
    struct Case {
        long long now;
        std::vector<long long> history;
        bool rising;
    } cases[] = {
        {4, {0, 0, 0, 0, 0, 0}, false},    // below 5
        {5, {0, 0, 0, 0, 0, 0}, true},     // the least that counts
        {9, {3, 2, 4, 3}, false},          // too few earlier days
        {6, {1, 5, 1, 5, 1, 5, 1}, false}, // within the usual spread
        {40, std::vector<long long>(19, 30), true},
        // Only the last 20 days count: 30 days of 100 long ago do not.
        {20,
         [] {
             // The oldest days come first. Over all 50 days the mean would be (30*100 + 20*1) / 50
             // = 60.4 and 20 would be no rise; over the last 20 it is 1.
             std::vector<long long> h(30, 100);
             h.insert(h.end(), 20, 1);
             return h;
         }(),
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(riseOf(c.now, c.history).has_value(), c.rising) << c.now;
    // Names are month-day-year and are ordered by date: as plain text 12-31-1998 would come after
    // 01-02-1999. The day itself and a name that holds no date are left out.
    EXPECT_EQ(
        daysBefore({"12-31-1998.sco", "10-15-1999.sco", "01-02-1999.sco", "x.sco", "10-14-1999.sco"}, "10-15-1999.sco"),
        (QStringList{"12-31-1998.sco", "01-02-1999.sco", "10-14-1999.sco"}));
}

} // namespace
} // namespace morrowby::test
