// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A failed save says why in the interface's language, with the path: the
// common causes never show the system's English text.
#include "core/bulk_write.h"
#include "fault_fixture.h"
#include "core/file_error_text.h"

#include <QToolButton>
#include <gtest/gtest.h>

#include <cerrno>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// The system's own words: a run of ASCII letters.
bool hasEnglish(const QString& text)
{
    // Three letters in a row pass, so the "sco" of a file name is no English, while "Report" is
    // caught at its fourth letter. A text that names UTF-8 or Morrowby is let through whole.
    int run = 0;
    for (const QChar c : text) {
        run = (c.isLetter() && c.unicode() < 128) ? run + 1 : 0;
        if (run >= 4 && !text.contains("UTF-8") && !text.contains("Morrowby"))
            return true;
    }
    return false;
}

} // namespace

// Each case takes a fresh day, breaks one thing after the load and then saves, so the fault meets
// the save and not the load.
TEST(FileErrorText, ASaveThatFailsSaysTheCauseInChinese)
{
    struct Case {
        const char* name;
        std::function<void(TallyDay&)> arm, disarm;
        const char* cause;
    };
    const char* const today = "10-15-1999.sco";
    const Case cases[] = {
        {"a folder in the way",
         [&](TallyDay& t) {
             // The file has to go first, as a folder cannot be made under a name in use. The empty
             // folder is removed the same way afterwards.
             fs::remove(t.dir.report(today));
             fs::create_directory(t.dir.report(today));
         },
         [&](TallyDay& t) { fs::remove(t.dir.report(today)); }, "資料夾擋住"},
        {"the report folder missing",
         [](TallyDay& t) { fs::rename(t.dir.root() / "Report", t.dir.root() / "Report.away"); },
         [](TallyDay& t) { fs::rename(t.dir.root() / "Report.away", t.dir.root() / "Report"); }, "找不到"},
        {"a read-only file", [&](TallyDay& t) { fs::permissions(t.dir.report(today), fs::perms::owner_read); },
         [&](TallyDay& t) { fs::permissions(t.dir.report(today), fs::perms::owner_all); }, "唯讀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TallyDay t;
        t.loadAndCount();
        c.arm(t);
        t.click(t.window.Command(2));
        // Undone before the first check, because a failed ASSERT leaves the test at once and would
        // skip it, leaving the folder renamed or the file read-only.
        c.disarm(t);
        ASSERT_FALSE(t.prompts.messages().isEmpty());
        const QString message = t.prompts.messages().last();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.cause))) << message.toStdString();
        EXPECT_TRUE(message.contains(toQString(t.dir.report(today)))) << message.toStdString();
        // The path is rightly in the message but holds ASCII words of its own. The root, the
        // suffix and "Report" are taken out of a copy, which leaves the file name with its
        // three-letter ending and the program's own words.
        QString words = message;
        words.remove(toQString(t.dir.root()));
        words.remove(QString::fromLatin1(StagedSuffix)); // the new file, named beside its target
        EXPECT_FALSE(hasEnglish(words.remove("Report"))) << message.toStdString();
    }
}

// Asks for the reasons directly, without making each fault happen, so causes that are hard to
// bring about, such as a full disk or an I/O error, are covered too.
TEST(FileErrorText, TheCommonCausesHaveTextsOfTheirOwn)
{
    for (const int error :
         {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EPERM, ENOENT, ENOTDIR, EISDIR, ETXTBSY, EBUSY, EIO}) {
        SCOPED_TRACE(error);
        EXPECT_FALSE(hasEnglish(fileErrorReason(error))) << fileErrorReason(error).toStdString();
    }
    // Fixes the order of the whole text: what failed, a space, the path, a full-width colon, then
    // the cause. More may follow the cause.
    EXPECT_TRUE(
        fileErrorText("無法建立檔案", "/x/Report/a.sco", ENOSPC).startsWith("無法建立檔案 /x/Report/a.sco：磁碟已滿"));
}
