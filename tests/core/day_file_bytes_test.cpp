// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What stands under a day file's name is not always a file: a FIFO, a
// device, a folder, a link (to one of them), or a file far larger than a day
// file can be. Each read gives a message at once and the program goes on.
#include "support/temp_program_folder.h"
#include "core/day_file.h"
#include "core/day_file_bytes.h"
#include "core/day_records_reader.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

// Runs `body` in a child process that is ended after a few seconds and may
// take at most 1 GB: a read that blocks or never ends gives no answer
// instead of hanging or exhausting the test.
std::optional<std::string> answerOf(const std::function<std::string()>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(5);
        // AddressSanitizer holds far more address space than the limit and
        // then fails its own next allocation; it stops a runaway read itself.
        if (!AddressSanitizer) {
            const rlimit memory{1u << 30, 1u << 30};
            setrlimit(RLIMIT_AS, &memory);
        }
        const std::string out = body();
        if (write(fds[1], out.data(), out.size()) != ssize_t(out.size()))
            _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

std::string loadMessage(const fs::path& path)
{
    auto records = readDayFile(path);
    return records ? std::string("read") : records.error().toStdString();
}

std::string rankingMessage(const fs::path& path)
{
    DayRecordsReader reader;
    auto failed = reader.read(path, 3);
    return failed ? failed->message.toStdString() : std::string("read");
}

} // namespace

TEST(DayFileBytes, WhatIsNotARegularFileIsRefusedAtOnce)
{
    TempProgramFolder dir;
    const fs::path fifo = dir.report("10-15-1999.sco");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir.report("link-to-fifo.sco"));
    fs::create_symlink("/dev/zero", dir.report("zero.sco"));
    fs::create_directory(dir.report("folder.sco"));
    struct Case {
        const char* name;
        const char* says;
    } cases[] = {
        {"10-15-1999.sco", "不是一般的檔案"},
        {"link-to-fifo.sco", "連結"},
        {"zero.sco", "連結"},
        {"folder.sco", "不是一般的檔案"},
    };
    for (const auto& c : cases) {
        for (const auto& read : {loadMessage, rankingMessage}) {
            const auto message = answerOf([&] { return read(dir.report(c.name)); });
            ASSERT_TRUE(message) << c.name << ": the read did not end";
            EXPECT_NE(message->find(c.name), std::string::npos) << *message;
            EXPECT_NE(message->find(c.says), std::string::npos) << *message;
        }
    }
}

TEST(DayFileBytes, AFileLargerThanADayFileCanBeIsRefused)
{
    TempProgramFolder dir;
    const fs::path big = dir.report("big.sco");
    dir.writeBytes("Report/big.sco", "\"1\",\"a\",1\r\n");
    fs::resize_file(big, fs::file_size(big) + 8ull * 1024 * 1024 * 1024); // sparse: no disk taken
    for (const auto& read : {loadMessage, rankingMessage}) {
        const auto message = answerOf([&] { return read(big); });
        ASSERT_TRUE(message) << "the read did not end";
        EXPECT_NE(message->find("big.sco"), std::string::npos) << *message;
        EXPECT_NE(message->find("比這種檔案可能的大小還大"), std::string::npos) << *message;
    }
    // A file of exactly the bound is read.
    fs::resize_file(big, std::uintmax_t(DayFileByteLimit));
    auto bytes = readDayFileBytes(big);
    ASSERT_TRUE(bytes) << bytes.error().toStdString();
    EXPECT_EQ(bytes->size(), DayFileByteLimit);
    EXPECT_TRUE(bytes->startsWith("\"1\",\"a\",1\r\n"));
}

TEST(DayFileBytes, MissingAndUnreadableFilesSayWhy)
{
    TempProgramFolder dir;
    auto missing = readDayFileBytes(dir.report("gone.sco"));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains("gone.sco")) << missing.error().toStdString();
    EXPECT_TRUE(missing.error().contains("找不到")) << missing.error().toStdString();
    if (geteuid() != 0) {
        dir.writeDayFile("locked.sco", std::vector<double>{1});
        fs::permissions(dir.report("locked.sco"), fs::perms::none);
        auto locked = readDayFileBytes(dir.report("locked.sco"));
        ASSERT_FALSE(locked);
        EXPECT_TRUE(locked.error().contains("權限")) << locked.error().toStdString();
    }
}
