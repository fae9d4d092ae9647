// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A save of the editor killed during its renames, and a stored file that was
// not renamed yet changed (or removed, or replaced by something else) before
// the next start or the next save finishes the renames: the change is kept
// aside whole, the set ends with one list, and the message says where.
#include "core/bulk_write.h"
#include "maintenance/list_rewrite.h"
#include "maintenance/rewrite_record.h"
#include "maintenance/working_copy_edit.h"
#include "stored_files.h"
#include "support/native_steps.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// A file name that a message box or a list could take for markup, a formula
// or more lines.
const QString HostileName = QStringLiteral("=1+1 <b>x&amp;\t\n.sco");

struct ChangedTarget : ::testing::Test {
    TempProgramFolder dir;
    QuestionTable table;
    WorkingCopy edit;
    EntryOrigins origins{};

    // Stored files of 10 questions (the hostile name among them), today's
    // day loaded and question 2 reworded; the save is stopped after its
    // record and first stored rename, as a kill there leaves it. Renamed:
    // 10-12-1999.sco; waiting: 10-13-1999.sco, 10-14-1999.sco, the hostile
    // name and sample.tx_.
    void interruptedSave()
    {
        writeStoredFiles(dir, 10);
        dir.writeDayFile(HostileName, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        load();
        NativeSteps steps;
        // The first rename is the day's own save.
        steps.failAt(NativeStep::Replace, 3, EIO, dir.root() / "Report");
        ASSERT_FALSE(save());
        ASSERT_TRUE(fs::exists(rewriteRecordPath(dir.folder())));
        ASSERT_EQ(recordsOf(dir.report("10-13-1999.sco"))[1].text, "問題 2") << "not renamed yet";
    }

    // Today's day loaded and question 2 reworded in the editor.
    void load()
    {
        const DayRecords records = recordsOf(dir.report("10-14-1999.sco"));
        table.QuesCount = int(records.size());
        for (int p = 0; p < table.QuesCount; ++p) {
            table.QuesNum[p] = records[p].number;
            table.QuesText[p] = records[p].text;
            table.QuesCnt[p] = records[p].count;
        }
        table.DayFileName = "10-14-1999.sco";
        setupWorkingCopy(edit, table, origins);
        edit.EditText[1] = QStringLiteral("改過的第二題");
    }

    Result<ListRewriteReport> save()
    {
        return carryListChange(dir.folder(), table, ListChange{edit, keptPositions(edit, origins)},
                               QStringLiteral("10-15-1999"));
    }

    // Finishes the interrupted save by the next save or the next start;
    // `message` gets what the program says of it.
    void finishBy(bool bySave, QString& message)
    {
        if (bySave) {
            auto report = save();
            ASSERT_TRUE(report) << report.error().toStdString();
            message = report->earlier;
            return;
        }
        const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
        ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
        EXPECT_EQ(finish.finished, 4);
        message = finish.message;
    }

    // Another program counts on in the old list: the file grows.
    QByteArray changeByAnotherProgram(const QString& name)
    {
        DayRecords records = recordsOf(dir.report(name));
        records[0].count = 424242.0;
        dir.writeDayFile(name, records);
        return readBytes(dir.report(name));
    }

    std::vector<fs::path> keptFolders() const
    {
        std::vector<fs::path> found;
        const std::string prefix = toPath(KeptChangedPrefix).native();
        for (const auto& entry : fs::directory_iterator(dir.root() / "Temp"))
            if (entry.path().filename().native().starts_with(prefix) && entry.is_directory() && !entry.is_symlink())
                found.push_back(entry.path());
        return found;
    }

    // Every regular stored file holds the new list, and nothing of the
    // rewrite is left beside them.
    void expectOneList(const QStringList& absent = {}) const
    {
        for (const QString& name : storedFiles(dir.folder())) {
            const DayRecords r = recordsOf(dir.report(name));
            ASSERT_EQ(r.size(), 10u) << name.toStdString();
            EXPECT_EQ(r[1].text, "改過的第二題") << name.toStdString();
        }
        for (const QString& name : absent)
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(dir.report(name)))) << name.toStdString();
        EXPECT_EQ(storedFiles(dir.folder()).size(), std::size_t(5 - absent.size()));
        for (const auto& entry : fs::directory_iterator(dir.root() / "Report"))
            EXPECT_FALSE(isStagedFileName(entry.path().filename().native())) << entry.path();
        EXPECT_FALSE(fs::exists(rewriteRecordPath(dir.folder())));
    }
};

} // namespace

// The next start and the next save both finish the renames; the changed
// files (a hostile name among them) are kept whole, under their own names,
// in one new folder of Temp that the message names, and are then replaced.
TEST_F(ChangedTarget, AChangeAfterTheKillIsKeptAsideAndTheSetFinished)
{
    for (const bool bySave : {false, true}) {
        SCOPED_TRACE(bySave ? "the next save" : "the next start");
        interruptedSave();
        const QByteArray changed = changeByAnotherProgram("10-13-1999.sco");
        const QByteArray hostile = changeByAnotherProgram(HostileName);
        QString message;
        ASSERT_NO_FATAL_FAILURE(finishBy(bySave, message));
        const std::vector<fs::path> kept = keptFolders();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0] / "10-13-1999.sco"), changed);
        EXPECT_EQ(readBytes(kept[0] / toPath(HostileName)), hostile);
        EXPECT_EQ(std::distance(fs::directory_iterator(kept[0]), {}), 2) << "only the changed files";
        EXPECT_TRUE(message.startsWith("上次修改問題清單時程式中斷，已完成 4 個檔案的改寫")) << message.toStdString();
        EXPECT_TRUE(message.contains(toQString(kept[0]))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\n10-13-1999.sco"))) << message.toStdString();
        EXPECT_TRUE(message.contains(HostileName)) << message.toStdString();
        EXPECT_FALSE(message.contains("10-14-1999.sco")) << "an unchanged file is not named";
        expectOneList();
        fs::remove_all(dir.root() / "Report");
        fs::remove_all(dir.root() / "Temp");
        fs::create_directory(dir.root() / "Report");
        fs::create_directory(dir.root() / "Temp");
    }
}

// A target removed, or replaced by a folder, a pipe or a link, after the
// kill: it is left as it is (nothing made again at its name, nothing written
// through the link), the rest is finished, and the message names it.
TEST_F(ChangedTarget, ATargetGoneOrNoLongerAFileIsLeftAlone)
{
    const fs::path outside = dir.root() / "outside.sco";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> put;
        const char* said;
    } cases[] = {
        {"removed", [](const fs::path&) {}, "（已經不在 Report 資料夾裡）"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "（現在不是一般的檔案）"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "（現在不是一般的檔案）"},
        {"a link", [&](const fs::path& p) { fs::create_symlink(outside, p); }, "（現在不是一般的檔案）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        interruptedSave();
        dir.writeBytes("outside.sco", "another program's file");
        const fs::path target = dir.report("10-13-1999.sco");
        fs::remove(target);
        c.put(target);
        const auto kind = fs::symlink_status(target).type();

        const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
        ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
        EXPECT_EQ(finish.finished, 3);
        EXPECT_TRUE(finish.message.contains(QStringLiteral("10-13-1999.sco") + QString::fromUtf8(c.said)))
            << finish.message.toStdString();
        EXPECT_EQ(fs::symlink_status(target).type(), kind);
        EXPECT_EQ(readBytes(outside), "another program's file");
        EXPECT_TRUE(keptFolders().empty());
        expectOneList({"10-13-1999.sco"});
        fs::remove_all(dir.root() / "Report");
        fs::remove_all(dir.root() / "Temp");
        fs::create_directory(dir.root() / "Report");
        fs::create_directory(dir.root() / "Temp");
    }
}

// A stored file renamed before the kill and then changed, removed or
// replaced by another program stands as it is now (the backup would undo
// the change), the set is finished and the message names it. One whose new
// content is gone while it is still as it was read cannot be finished:
// nothing is renamed and the record stays. A link there is not followed; a
// kill while the rest is renamed leaves the same to the next start.
TEST_F(ChangedTarget, AChangeAfterItsOwnRenameStandsAndTheSetIsFinished)
{
    const fs::path renamed = dir.report("10-12-1999.sco");
    const struct {
        const char* what;
        std::function<void()> change;
        const char* said; // after the name in the list
    } cases[] = {
        {"changed", [&] { changeByAnotherProgram("10-12-1999.sco"); }, ""},
        {"removed", [&] { fs::remove(renamed); }, "（已經不在 Report 資料夾裡）"},
        {"a folder", [&] { fs::remove(renamed), fs::create_directory(renamed); }, "（現在不是一般的檔案）"},
        {"a pipe", [&] { fs::remove(renamed), mkfifo(renamed.c_str(), 0600); }, "（現在不是一般的檔案）"},
        {"a link", [&] { fs::remove(renamed), fs::create_symlink(dir.root() / "outside.sco", renamed); },
         "（現在不是一般的檔案）"},
    };
    dir.writeBytes("outside.sco", "another program's file");
    for (const auto& c : cases)
        for (const bool bySave : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bySave ? ", the next save" : ", the next start"));
            interruptedSave();
            c.change();
            const FolderBytes before = folderBytes(renamed.parent_path());
            QString message;
            ASSERT_NO_FATAL_FAILURE(finishBy(bySave, message));
            if (fs::is_regular_file(fs::symlink_status(renamed)))
                EXPECT_EQ(readBytes(renamed), before.at("10-12-1999.sco")) << "the change stands";
            else
                EXPECT_EQ(fs::exists(fs::symlink_status(renamed)), std::string(c.what) != "removed");
            EXPECT_TRUE(message.contains("除了下面列出的檔案")) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("又被別的程式改過、刪除或換掉了"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("\n10-12-1999.sco") + QString::fromUtf8(c.said)))
                << message.toStdString();
            EXPECT_FALSE(message.contains("請把備份複製回")) << message.toStdString();
            EXPECT_TRUE(keptFolders().empty());
            EXPECT_EQ(readBytes(dir.root() / "outside.sco"), "another program's file");
            if (std::string(c.what) == "changed")
                expectOneList();
            else
                expectOneList({"10-12-1999.sco"});
            fs::remove_all(dir.root() / "Report");
            fs::remove_all(dir.root() / "Temp");
            fs::create_directory(dir.root() / "Report");
            fs::create_directory(dir.root() / "Temp");
        }

    // Killed during the finishing's own renames: the next start finishes the
    // rest, and the changed file still stands and is still named.
    interruptedSave();
    const QByteArray changed = changeByAnotherProgram("10-12-1999.sco");
    {
        NativeSteps steps;
        steps.failAt(NativeStep::Replace, 2, EIO, dir.root() / "Report");
        EXPECT_TRUE(finishInterruptedRewrite(dir.folder()).blocked);
    }
    EXPECT_EQ(readBytes(renamed), changed);
    {
        const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
        ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
        EXPECT_EQ(finish.finished, 3);
        EXPECT_TRUE(finish.message.contains(QStringLiteral("\n10-12-1999.sco"))) << finish.message.toStdString();
    }
    EXPECT_EQ(readBytes(renamed), changed);
    expectOneList();
    fs::remove_all(dir.root() / "Report");
    fs::remove_all(dir.root() / "Temp");
    fs::create_directory(dir.root() / "Report");
    fs::create_directory(dir.root() / "Temp");

    interruptedSave();
    fs::remove(dir.report(".10-13-1999.sco.morrowby-new"));
    const FolderBytes report = folderBytes(dir.root() / "Report");
    const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
    EXPECT_TRUE(finish.blocked);
    EXPECT_EQ(finish.finished, 0);
    EXPECT_TRUE(finish.message.contains(QStringLiteral("10-13-1999.sco（準備好的新檔不見了）")))
        << finish.message.toStdString();
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), report));
    EXPECT_TRUE(fs::exists(rewriteRecordPath(dir.folder())));
}

// No room in Temp for the kept copy: nothing is renamed, the record stays,
// no half folder is left, and the message says why; with room again the next
// start keeps the change and finishes.
TEST_F(ChangedTarget, NoRoomForTheKeptCopyRenamesNothing)
{
    interruptedSave();
    const QByteArray changed = changeByAnotherProgram("10-13-1999.sco");
    const FolderBytes report = folderBytes(dir.root() / "Report");
    const FolderBytes temp = folderBytes(dir.root() / "Temp");
    {
        NativeSteps steps;
        steps.failAt(NativeStep::Write, 1, ENOSPC, dir.root() / "Temp");
        const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
        EXPECT_TRUE(finish.blocked);
        EXPECT_EQ(finish.finished, 0);
        EXPECT_TRUE(finish.message.contains("磁碟已滿")) << finish.message.toStdString();
        EXPECT_TRUE(finish.message.contains(QStringLiteral("\n10-13-1999.sco\n"))) << finish.message.toStdString();
        EXPECT_TRUE(finish.message.contains("下次啟動時會再試一次")) << finish.message.toStdString();
    }
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), report));
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Temp"), temp));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.root() / "Temp"), {}), 1) << "only the save's backup";
    EXPECT_TRUE(fs::exists(rewriteRecordPath(dir.folder())));

    const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
    ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
    ASSERT_EQ(keptFolders().size(), 1u);
    EXPECT_EQ(readBytes(keptFolders()[0] / "10-13-1999.sco"), changed);
    expectOneList();
}

// Something already at the kept folder's name (a link that leads out of
// Temp, nowhere yet; a pipe at the name it is built under) is passed over:
// the copy goes into a real new folder, nothing through the link.
TEST_F(ChangedTarget, SomethingAtTheKeptFoldersNameIsPassedOver)
{
    interruptedSave();
    const QByteArray changed = changeByAnotherProgram("10-13-1999.sco");
    const fs::path outside = dir.root() / "outside";
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 3; ++s) {
        const QString stem = KeptChangedPrefix + now.addSecs(s).toString(u"yyyy-MM-dd-HHmmss");
        fs::create_symlink(outside, dir.root() / "Temp" / toPath(stem));
        const fs::path second = dir.root() / "Temp" / toPath(stem + QStringLiteral("-2"));
        ASSERT_EQ(mkfifo(bulkFolderBuilding(second).c_str(), 0600), 0);
    }
    const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
    ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    const std::vector<fs::path> kept = keptFolders();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].filename().native().ends_with("-3")) << kept[0];
    EXPECT_EQ(readBytes(kept[0] / "10-13-1999.sco"), changed);
    EXPECT_TRUE(finish.message.contains(toQString(kept[0]))) << finish.message.toStdString();
    expectOneList();
}

// A record of the version before, without stamps, is finished as then: its
// targets are replaced as they are.
TEST_F(ChangedTarget, ARecordWithoutStampsIsFinishedAsBefore)
{
    interruptedSave();
    const fs::path path = rewriteRecordPath(dir.folder());
    QList<QByteArray> lines = readBytes(path).split('\n');
    ASSERT_EQ(lines[0], "morrowby list rewrite 2");
    lines[0] = "morrowby list rewrite 1";
    for (QByteArray& line : lines)
        if (line.startsWith("file\t"))
            line = line.split('\t').first(5).join('\t');
    dir.writeBytes(path.filename(), lines.join('\n'));
    ASSERT_TRUE(parseRewriteRecord(readBytes(path)));

    const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
    ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
    EXPECT_EQ(finish.finished, 4);
    EXPECT_TRUE(finish.changedNote.isEmpty());
    expectOneList();
}

// Another program writes a waiting stored file while the save renames: the
// save stops before that file's rename, keeps the change aside and finishes
// the set, and says so in its report.
TEST_F(ChangedTarget, AChangeDuringTheRenamesIsKeptAsideToo)
{
    writeStoredFiles(dir, 10);
    dir.writeDayFile(HostileName, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    load();
    QByteArray changed;
    {
        NativeSteps steps;
        // The first rename is the day's own save, the second 10-12-1999.sco.
        steps.failAt(NativeStep::Replace, 2, 0, dir.root() / "Report",
                     [&] { changed = changeByAnotherProgram("10-13-1999.sco"); });
        auto report = save();
        ASSERT_TRUE(report) << report.error().toStdString();
        EXPECT_TRUE(report->kept.contains(QStringLiteral("\n10-13-1999.sco"))) << report->kept.toStdString();
        ASSERT_EQ(keptFolders().size(), 1u);
        EXPECT_TRUE(report->kept.contains(toQString(keptFolders()[0]))) << report->kept.toStdString();
    }
    EXPECT_EQ(readBytes(keptFolders()[0] / "10-13-1999.sco"), changed);
    expectOneList();
}

// A target that another program already gave the new content (a copy of the
// staged file) holds nothing to keep: it is replaced, nothing kept aside.
TEST_F(ChangedTarget, ATargetThatAlreadyHoldsTheNewContentIsJustReplaced)
{
    interruptedSave();
    dir.writeBytes("Report/10-13-1999.sco", readBytes(dir.report(".10-13-1999.sco.morrowby-new")));
    const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
    ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
    EXPECT_EQ(finish.finished, 4);
    EXPECT_TRUE(finish.changedNote.isEmpty()) << finish.changedNote.toStdString();
    EXPECT_TRUE(keptFolders().empty());
    expectOneList();
}

// Another program writes a waiting target while the finishing renames: that
// target is not replaced, the record stays, and the next start keeps the
// change aside and finishes.
TEST_F(ChangedTarget, AChangeWhileFinishingWaitsForTheNextStart)
{
    interruptedSave();
    QByteArray changed;
    {
        NativeSteps steps;
        // The first rename of the finishing is 10-13-1999.sco's.
        steps.failAt(NativeStep::Replace, 1, 0, dir.root() / "Report",
                     [&] { changed = changeByAnotherProgram("sample.tx_"); });
        const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
        EXPECT_TRUE(finish.blocked);
        EXPECT_TRUE(finish.message.contains("sample.tx_ 無法改寫：這個檔案剛剛又被別的程式改過"))
            << finish.message.toStdString();
    }
    EXPECT_EQ(readBytes(dir.report("sample.tx_")), changed);
    EXPECT_TRUE(fs::exists(rewriteRecordPath(dir.folder())));

    const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
    ASSERT_FALSE(finish.blocked) << finish.message.toStdString();
    EXPECT_EQ(finish.finished, 1);
    ASSERT_EQ(keptFolders().size(), 1u);
    EXPECT_EQ(readBytes(keptFolders()[0] / "sample.tx_"), changed);
    expectOneList();
}
