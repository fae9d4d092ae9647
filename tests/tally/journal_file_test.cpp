// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What stands at the journal's name when the program starts: a pipe, a link
// (to a file or to /dev/zero), a folder or a file far too large. The start
// takes well under a second or two, says once what is wrong naming the path,
// and the run counts on; a link's target is never written.
#include "counting_fixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

struct OddJournal {
    const char* name;
    std::function<void(const fs::path& journal, const fs::path& root)> make;
    const char* said; // in the one message
    bool setAside;    // a fresh journal takes its place
};

} // namespace

TEST(JournalFile, AnythingButARegularFileIsSaidOnceAndTheRunCountsOn)
{
    const OddJournal cases[] = {
        {"a pipe", [](const fs::path& j, const fs::path&) { ASSERT_EQ(mkfifo(j.c_str(), 0644), 0); }, "裝置或管道",
         false},
        {"a link to a file",
         [](const fs::path& j, const fs::path& root) {
             std::FILE* f = std::fopen((root / "elsewhere.txt").c_str(), "wb");
             std::fputs("not ours", f);
             std::fclose(f);
             fs::create_symlink(root / "elsewhere.txt", j);
         },
         "連結", false},
        {"a link to /dev/zero", [](const fs::path& j, const fs::path&) { fs::create_symlink("/dev/zero", j); }, "連結",
         false},
        {"a folder", [](const fs::path& j, const fs::path&) { fs::create_directory(j); }, "資料夾", false},
        {"a file of 400 MB",
         [](const fs::path& j, const fs::path&) {
             std::FILE* f = std::fopen(j.c_str(), "wb");
             std::fclose(f);
             fs::resize_file(j, qint64(400) << 20);
         },
         "400 MB", true},
    };
    for (const OddJournal& c : cases) {
        SCOPED_TRACE(c.name);
        TestSession s;
        s.dir.writeDayFile(Today, std::vector<double>(10, 1.0));
        const fs::path journal = journalPath(s.dir.folder());
        c.make(journal, s.dir.root());

        QElapsedTimer started;
        started.start();
        frmMain window(s.context);
        offerRecovery(window);
        EXPECT_LT(started.elapsed(), 1500) << "the start does not wait on the journal";
        ASSERT_EQ(s.prompts.messages().size(), 1);
        const QString message = s.prompts.messages()[0];
        EXPECT_TRUE(message.contains(toQString(journal))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.said))) << message.toStdString();

        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.mnuToday()->trigger();
        for (int press = 0; press < 2; ++press)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_1,
                            Qt::ControlModifier);
        EXPECT_EQ(s.context.table.QuesCnt[0], CountValue{3.0}) << "both presses counted";
        EXPECT_EQ(s.prompts.messages().size(), 1) << "said once, not at every press";
        if (c.setAside) {
            EXPECT_TRUE(fs::is_regular_file(journal));
            EXPECT_LT(fs::file_size(journal), 1u << 20) << "a fresh journal";
            bool kept = false;
            for (const auto& entry : fs::directory_iterator(s.dir.root()))
                kept |= entry.path().filename().native().starts_with("press-journal.too-large-");
            EXPECT_TRUE(kept) << "the large one set aside, not deleted";
        } else {
            EXPECT_TRUE(window.statusText().contains("沒有受到保護")) << window.statusText().toStdString();
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(journal))) << "nothing made in its place";
        }
        if (fs::exists(s.dir.root() / "elsewhere.txt")) {
            EXPECT_EQ(readBytes(s.dir.root() / "elsewhere.txt"), "not ours") << "the link's target is untouched";
        }
    }
}
