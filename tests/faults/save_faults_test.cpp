// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A save that meets a real fault shows its message and loses nothing: the
// day file on disk stays byte for byte, the counts stay in memory and on
// screen, the program goes on, and the next save after the fault is gone
// writes every count.
#include "fault_fixture.h"
#include "support/file_size_limit.h"
#include "support/small_disk.h"

#include <QToolButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

const char* const Today = "10-15-1999.sco";

std::string differences(const FileSnapshot& before, const FileSnapshot& after)
{
    std::string out;
    for (const auto& [name, bytes] : before) {
        auto it = after.find(name);
        if (it == after.end())
            out += "missing " + name.string() + "\n";
        else if (it->second != bytes)
            out += "changed " + name.string() + "\n";
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name))
            out += "new " + name.string() + "\n";
    return out;
}

// Fills a file until the disk takes no byte more.
void fillDisk(const fs::path& file)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {}
    while (std::fwrite("x", 1, 1, f) == 1) {}
    std::fclose(f);
}

struct SaveFault {
    const char* name;
    // Before any file is written; a reason when the fault cannot be set up.
    std::function<std::optional<std::string>(TallyDay&, SmallDisk&)> prepare;
    std::function<void(TallyDay&)> arm;
    std::function<void(TallyDay&)> whileArmed; // checks while the fault is there
    std::function<void(TallyDay&)> disarm;
};

std::optional<std::string> nothingToPrepare(TallyDay&, SmallDisk&)
{
    return std::nullopt;
}

const SaveFault faults[] = {
    {"ReadOnlyDayFile", nothingToPrepare,
     [](TallyDay& t) {
         fs::permissions(t.dir.report(Today), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     [](TallyDay&) {}, [](TallyDay& t) { fs::permissions(t.dir.report(Today), fs::perms::owner_all); }},
    {"MissingReportFolder", nothingToPrepare,
     [](TallyDay& t) { fs::rename(t.dir.root() / "Report", t.dir.root() / "Report.away"); },
     [](TallyDay& t) { EXPECT_FALSE(fs::exists(t.dir.root() / "Report")) << "the program creates no folder"; },
     [](TallyDay& t) { fs::rename(t.dir.root() / "Report.away", t.dir.root() / "Report"); }},
    {"FullDisk",
     [](TallyDay& t, SmallDisk& disk) -> std::optional<std::string> {
         if (mount("tmpfs", t.dir.root().c_str(), "tmpfs", 0, "size=64k") != 0)
             return std::string("cannot mount a small tmpfs here: ") + std::strerror(errno)
                 + " (the file-size limit test stands in)";
         disk.at = t.dir.root();
         for (const char* sub : {"Report", "Output", "Score", "Score1", "Temp"})
             fs::create_directory(t.dir.root() / sub);
         return std::nullopt;
     },
     [](TallyDay& t) { fillDisk(t.dir.root() / "filler"); }, [](TallyDay&) {},
     [](TallyDay& t) { fs::remove(t.dir.root() / "filler"); }},
};

class SaveFaults : public testing::TestWithParam<SaveFault> {};

} // namespace

TEST_P(SaveFaults, MessageNothingLostAndTheNextSaveWritesEveryCount)
{
    const SaveFault& fault = GetParam();
    TallyDay t;
    SmallDisk disk;
    if (auto reason = fault.prepare(t, disk))
        GTEST_SKIP() << *reason;
    t.loadAndCount();
    ASSERT_EQ(t.countsInMemory(), TallyDay::expectedCounts());
    const QStringList boxes = t.countBoxes();
    const FileSnapshot before = snapshot(t.dir.root());
    const int beeps = t.prompts.beeps;

    fault.arm(t);
    t.click(t.window.Command(2));
    ASSERT_FALSE(t.prompts.messages().isEmpty());
    EXPECT_TRUE(t.prompts.messages().last().startsWith(SaveFailed)) << t.prompts.messages().last().toStdString();
    EXPECT_GT(t.prompts.beeps, beeps);
    EXPECT_TRUE(t.window.isVisible());
    EXPECT_TRUE(t.window.Command(2)->isEnabled());
    EXPECT_EQ(t.countsInMemory(), TallyDay::expectedCounts());
    EXPECT_EQ(t.countBoxes(), boxes);
    EXPECT_EQ(t.context.table.DayFileName, Today);
    fault.whileArmed(t);
    fault.disarm(t);
    EXPECT_EQ(differences(before, snapshot(t.dir.root())), "") << "no file changed, none left behind";

    // The program goes on: one more count, and a save without the fault.
    t.click(t.window.cmdAdd(2));
    t.click(t.window.Command(2));
    EXPECT_TRUE(t.window.statusText().startsWith("儲存完畢!")) << t.window.statusText().toStdString();
    auto saved = readDayFile(t.dir.report(Today));
    ASSERT_TRUE(saved) << saved.error().toStdString();
    auto expected = TallyDay::expectedCounts();
    expected[2] = 8.0;
    ASSERT_EQ(saved->size(), expected.size());
    for (size_t p = 0; p < expected.size(); ++p)
        EXPECT_EQ((*saved)[p].count, expected[p]) << "question " << p + 1;
}

INSTANTIATE_TEST_SUITE_P(Save, SaveFaults, testing::ValuesIn(faults),
                         [](const testing::TestParamInfo<SaveFault>& p) { return p.param.name; });

// Where no small disk can be mounted, a file-size limit makes the write fail
// the same way part-way. It is set in a forked copy of the test program, so
// that no other test meets it; the copy reports what its window showed.
TEST(SaveFaults, FileSizeLimitPartWayLeavesTheOldFileOrNoFile)
{
    for (const bool fromTemplate : {false, true}) {
        SCOPED_TRACE(fromTemplate ? "first save of a template day" : "save of a loaded day file");
        TallyDay t;
        t.loadAndCount();
        if (fromTemplate) {
            fs::remove(t.dir.report(Today));
            t.prompts.answers = {Prompts::Answer::No}; // the counts before kept aside, not saved
            t.window.mnuToday()->trigger();
            t.click(t.window.cmdAdd(0));
            ASSERT_EQ(t.context.table.DayFileName, "sample.tx_");
        }
        const FileSnapshot before = snapshot(t.dir.root());
        const auto seen = inChild([&] {
            if (!limitFileSize(64)) // a day file of 51 questions is far longer
                return QByteArray("no limit");
            t.click(t.window.Command(2));
            QStringList report;
            report << (t.prompts.messages().isEmpty() ? QString() : t.prompts.messages().last().section('\n', 0, 0))
                   << (t.window.isVisible() ? "visible" : "gone") << t.context.table.DayFileName
                   << t.countBoxes().join(' ');
            for (const CountValue& c : t.countsInMemory())
                report << countText(c);
            return report.join('\n').toUtf8();
        });
        ASSERT_TRUE(seen) << "the forked copy did not end normally";
        if (*seen == "no limit")
            GTEST_SKIP() << "cannot set a file-size limit here";
        const QStringList lines = QString::fromUtf8(*seen).split('\n');
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], SaveFailed);
        EXPECT_EQ(lines[1], "visible");
        EXPECT_EQ(lines[2], fromTemplate ? "sample.tx_" : Today);
        EXPECT_EQ(lines[3], t.countBoxes().join(' ')) << "the rows kept their counts";
        QStringList counts;
        for (const CountValue& c : t.countsInMemory())
            counts << countText(c);
        EXPECT_EQ(lines.mid(4), counts) << "the table kept its counts";
        EXPECT_EQ(differences(before, snapshot(t.dir.root())), "") << "no file changed, none left behind";
    }
}
