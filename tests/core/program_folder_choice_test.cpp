// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/program_folder_choice.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fstream>

namespace morrowby {
namespace {

// Exercises how a run settles on its program folder and how that folder is filled from an
// installed package. Each test builds an Installation in its own temporary directory.
// chooseProgramFolder turns the inputs into a folder, the source that won and the installed files.
// prepareProgramFolder then acts on that choice, while assembleProgramFolder takes the two folders
// directly. Both return a failure, so a false result means success. The tests compare file
// contents through write and read, which keep bytes as they are.
void write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // The unnamed stream is destroyed at the end of this statement, so the file is closed before
    // any code under test opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string, so a missing copy fails the comparisons with real contents.
    return {std::istreambuf_iterator<char>(in), {}};
}

// An unpacked package: <root>/usr/bin and <root>/usr/share/morrowby.
struct Installation {
    // Members are initialised in this order, so dir must stay first: root is built from its path,
    // and bin and share from root.
    QTemporaryDir dir;
    fs::path root = toPath(dir.path());
    fs::path bin = root / "usr" / "bin";
    fs::path share = root / "usr" / "share" / "morrowby";
    Installation()
    {
        // bin stays empty, so at first the executable's folder is no program folder itself.
        fs::create_directories(bin);
        write(share / "Report" / "sample.tx_", "\"1\",\"template\",0\r\n");
        write(share / "Report" / "列印資料.xls", "log");
        write(share / "請先讀我.txt", "help");
    }
};

TEST(ProgramFolderChoice, WhichFolderARunUses)
{
    Installation in;
    const QString home = toQString(in.root / "home");
    using S = ProgramFolderChoice::Source;
    // The inputs are, in order, the executable's folder, the command line, the environment
    // variable, XDG_DATA_HOME and the home folder. An empty one counts as not given.
    struct Case {
        const char* what;
        ProgramFolderInputs inputs;
        fs::path folder;
        S source;
    } cases[] = {
        {"installed: the user's data home",
         {in.bin, {}, {}, {}, home},
         in.root / "home/.local/share/Morrowby",
         S::UserData},
        {"XDG_DATA_HOME", {in.bin, {}, {}, toQString(in.root / "data"), home}, in.root / "data/Morrowby", S::UserData},
        {"a relative XDG_DATA_HOME is ignored",
         {in.bin, {}, {}, QStringLiteral("rel"), home},
         in.root / "home/.local/share/Morrowby",
         S::UserData},
        {"the environment", {in.bin, {}, toQString(in.root / "env"), {}, home}, in.root / "env", S::Environment},
        {"the command line over the environment",
         {in.bin, toQString(in.root / "cmd"), toQString(in.root / "env"), {}, home},
         in.root / "cmd",
         S::CommandLine},
        {"no installation beside: the executable's folder",
         {in.root / "elsewhere", {}, {}, {}, home},
         in.root / "elsewhere",
         S::Executable},
    };
    for (const Case& c : cases) {
        const auto choice = chooseProgramFolder(c.inputs);
        EXPECT_EQ(choice.folder, c.folder) << c.what;
        EXPECT_EQ(choice.source, c.source) << c.what;
    }
    // A program folder beside the executable (a build tree, a copied folder)
    // is used even when an installation is found too.
    write(in.bin / "Report" / "sample.tx_", "x");
    // The same inputs gave the data home in the first case; one Report/sample.tx_ in bin is enough
    // to change the answer.
    EXPECT_EQ(chooseProgramFolder({in.bin, {}, {}, {}, home}).folder, in.bin);
}

TEST(ProgramFolderChoice, AssembledOnceAndNeverOverwritten)
{
    Installation in;
    const auto choice = chooseProgramFolder({in.bin, {}, {}, {}, toQString(in.root / "home")});
    ASSERT_EQ(choice.installedFiles, in.share);
    ASSERT_FALSE(prepareProgramFolder(choice));
    const fs::path folder = choice.folder;
    EXPECT_EQ(read(folder / "Report" / "sample.tx_"), "\"1\",\"template\",0\r\n");
    EXPECT_EQ(read(folder / "Report" / "列印資料.xls"), "log");
    // The share has none of these, so they must be created and not copied.
    for (const char* sub : {"Output", "Score", "Score1", "Temp"})
        EXPECT_TRUE(fs::is_directory(folder / sub)) << sub;
    EXPECT_TRUE(describeProgramFolder(choice).contains(toQString(folder)));

    // What the operator keeps there survives the next start.
    write(folder / "Report" / "10-15-1999.sco", "day");
    write(folder / "Report" / "sample.tx_", "edited");
    fs::remove(folder / "Report" / "列印資料.xls");
    // The second start finds an assembled folder and leaves it alone: the edit stays, and the
    // deleted file is not copied back.
    ASSERT_FALSE(prepareProgramFolder(choice));
    EXPECT_EQ(read(folder / "Report" / "10-15-1999.sco"), "day");
    EXPECT_EQ(read(folder / "Report" / "sample.tx_"), "edited");
    EXPECT_FALSE(fs::exists(folder / "Report" / "列印資料.xls"));
}

TEST(ProgramFolderChoice, AStartCutShortIsCompletedWithoutTouchingWhatIsThere)
{
    Installation in;
    const fs::path folder = in.root / "half";
    // Only this file is there and Report is missing, so assembling has to add the rest around it.
    write(folder / "請先讀我.txt", "kept");
    ASSERT_FALSE(assembleProgramFolder(in.share, folder));
    EXPECT_EQ(read(folder / "請先讀我.txt"), "kept");
    EXPECT_EQ(read(folder / "Report" / "列印資料.xls"), "log");
    EXPECT_TRUE(isProgramFolder(folder));
}

TEST(ProgramFolderChoice, FoldersThatCannotBeUsedAreSaid)
{
    Installation in;
    // Nothing to assemble from and no such folder.
    ProgramFolderChoice missing{in.root / "nowhere", ProgramFolderChoice::Source::CommandLine, {}};
    // The last member of the choice, the installed files, is empty, so the folder cannot be made
    // and the failure has to say it does not exist.
    const auto failure = prepareProgramFolder(missing);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->message.contains(QStringLiteral("不存在")));
    // A file where the folder should be.
    write(in.root / "file", "x");
    const auto blocked = assembleProgramFolder(in.share, in.root / "file");
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->message.contains(QStringLiteral("無法建立")));
}

} // namespace
} // namespace morrowby
