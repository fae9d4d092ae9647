// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/bulk_write.h"
#include "maintenance/list_rewrite.h"
#include "maintenance/rewrite_record.h"
#include "maintenance/working_copy_edit.h"
#include "stored_files.h"
#include "support/native_steps.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A program folder with the stored files, a question table loaded from one of
// them and the editor's working copy of it.
struct ListRewrite : ::testing::Test {
    TempProgramFolder dir;
    QuestionTable table;
    WorkingCopy edit;
    EntryOrigins origins{};

    void load(const QString& name)
    {
        const DayRecords records = recordsOf(dir.report(name));
        table.QuesCount = int(records.size());
        for (int p = 0; p < table.QuesCount; ++p) {
            table.QuesNum[p] = records[p].number;
            table.QuesText[p] = records[p].text;
            table.QuesCnt[p] = name == TemplateFileName ? CountValue{0.0} : records[p].count;
        }
        table.DayFileName = name;
        setupWorkingCopy(edit, table, origins);
    }

    Result<ListRewriteReport> save(int storedCount = -1)
    {
        return carryListChange(dir.folder(), table, ListChange{edit, keptPositions(edit, origins), storedCount},
                               QStringLiteral("10-15-1999"));
    }

    fs::path temp(const QString& name) const { return dir.root() / "Temp" / toPath(name); }
};

} // namespace

TEST_F(ListRewrite, DeletingThirdAndFifthRenumbersEveryFileWithItsOwnCounts)
{
    writeStoredFiles(dir, 10);
    dir.writeBytes("Report/tmp.tx_", "left from an earlier run");
    dir.writeBytes("Report/列印資料.xls", "workbook");
    load(TemplateFileName);
    table.QuesCnt[5] = 7.0; // counted today, not saved yet
    const FolderBytes before = folderBytes(dir.root() / "Report");

    ASSERT_EQ(deleteEntries(edit, origins, {2, 4}), 2);
    auto report = save();
    ASSERT_TRUE(report) << report.error().toStdString();
    EXPECT_TRUE(report->problems.empty()) << problemsMessage(*report, dir.folder()).toStdString();

    // The day was saved first under today's name, and rewritten with the rest.
    EXPECT_EQ(table.DayFileName, "10-15-1999.sco");
    EXPECT_EQ(report->rewritten,
              QStringList({"10-12-1999.sco", "10-13-1999.sco", "10-14-1999.sco", "10-15-1999.sco", "sample.tx_"}));
    const int kept[] = {0, 1, 3, 5, 6, 7, 8, 9};
    auto expectList = [&](const QString& name, auto countAt) {
        const DayRecords r = recordsOf(dir.report(name));
        ASSERT_EQ(r.size(), 8u) << name.toStdString();
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(r[k].number, QString::number(k + 1));
            EXPECT_FALSE(r[k].numberQuoted) << "numbers the editor gave are written bare";
            EXPECT_EQ(r[k].text, QStringLiteral("問題 %1").arg(kept[k] + 1));
            EXPECT_EQ(r[k].count, CountValue{countAt(kept[k])}) << name.toStdString() << " entry " << k;
        }
    };
    for (int d = 0; d < DayNames.size(); ++d)
        expectList(DayNames[d], [d](int p) { return dayCount(d, p); });
    expectList("sample.tx_", [](int) { return 0.0; });
    expectList("10-15-1999.sco", [](int p) { return p == 5 ? 7.0 : 0.0; });
    EXPECT_TRUE(readBytes(dir.report("10-12-1999.sco")).startsWith(big5("1,\"問題 1\",100\r\n2,\"問題 2\",101\r\n")));

    // The backup holds every file that the report folder held before the save.
    EXPECT_TRUE(sameFiles(folderBytes(latestBackup(dir.folder())), before));
    EXPECT_FALSE(fs::exists(dir.report("tmp.tx_")));
    EXPECT_EQ(readBytes(dir.report("列印資料.xls")), "workbook");
}

TEST_F(ListRewrite, AddingToTwelveGivesEveryFileAThirteenthRecordAtZero)
{
    writeStoredFiles(dir, 12);
    load("10-14-1999.sco");
    const FolderBytes before = folderBytes(dir.root() / "Report");
    ASSERT_FALSE(appendQuestion(edit, origins, QStringLiteral("新問題, 第十三題")));
    auto report = save();
    ASSERT_TRUE(report) << report.error().toStdString();
    ASSERT_EQ(report->rewritten.size(), 4);
    for (const auto& [name, old] : before) {
        const QList<QByteArray> lines = linesOf(readBytes(dir.report(name)));
        ASSERT_EQ(lines.size(), 13) << name.toStdString();
        EXPECT_EQ(lines.mid(0, 12), linesOf(old)) << "the old records stay byte for byte";
        EXPECT_EQ(lines[12], big5("13,\"新問題, 第十三題\",0\r"));
    }
}

TEST_F(ListRewrite, RewordingSecondChangesOnlyThatText)
{
    writeStoredFiles(dir, 10);
    load("10-13-1999.sco");
    const FolderBytes before = folderBytes(dir.root() / "Report");
    edit.EditText[1] = QStringLiteral("如何重設密碼?");
    auto report = save();
    ASSERT_TRUE(report) << report.error().toStdString();
    for (const auto& [name, old] : before) {
        QList<QByteArray> expected = linesOf(old);
        expected[1].replace(big5("問題 2"), big5("如何重設密碼?"));
        EXPECT_EQ(linesOf(readBytes(dir.report(name))), expected) << name.toStdString();
    }
}

TEST_F(ListRewrite, QuestionsOfTheSameTextKeepTheirOwnCounts)
{
    const QString texts[] = {"A", "重複", "B", "重複"};
    DayRecords templ, day;
    for (int p = 0; p < 4; ++p) {
        templ.push_back({QString::number(p + 1), true, texts[p], 0.0});
        day.push_back({QString::number(p + 1), true, texts[p], double(10 + p)});
    }
    dir.writeDayFile("sample.tx_", templ);
    dir.writeDayFile("10-14-1999.sco", day);
    load("10-14-1999.sco");
    deleteEntries(edit, origins, {0});
    ASSERT_TRUE(save());
    const DayRecords r = recordsOf(dir.report("10-14-1999.sco"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].count, CountValue{11.0});
    EXPECT_EQ(r[1].count, CountValue{12.0});
    EXPECT_EQ(r[2].count, CountValue{13.0}) << "each question its own count, not the last of its text";
}

TEST_F(ListRewrite, WithoutTempNothingIsWritten)
{
    writeStoredFiles(dir, 10);
    load(TemplateFileName);
    fs::remove_all(dir.root() / "Temp");
    const FolderBytes before = folderBytes(dir.root() / "Report");
    deleteEntries(edit, origins, {2});
    auto report = save();
    ASSERT_FALSE(report);
    EXPECT_TRUE(report.error().contains("Temp"));
    EXPECT_TRUE(report.error().contains("沒有改寫任何檔案"));
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), before)) << "not even the day was saved";
    EXPECT_EQ(table.DayFileName, TemplateFileName);
}

TEST_F(ListRewrite, ABackupThatFailsPartWayRewritesNothingAndKeepsTheEarlierOne)
{
    writeStoredFiles(dir, 10);
    load("10-14-1999.sco");
    ASSERT_TRUE(save());
    const fs::path earlier = latestBackup(dir.folder());
    const FolderBytes earlierBytes = folderBytes(earlier);
    const FolderBytes before = folderBytes(dir.root() / "Report");
    ASSERT_FALSE(appendQuestion(edit, origins, QStringLiteral("新問題")));
    {
        NativeSteps steps;
        steps.failAt(NativeStep::Create, 3, ENOSPC, dir.root() / "Temp");
        auto report = save();
        ASSERT_FALSE(report);
        EXPECT_TRUE(report.error().contains("沒有改寫任何檔案")) << report.error().toStdString();
        EXPECT_TRUE(report.error().contains("磁碟已滿")) << report.error().toStdString();
    }
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), before));
    EXPECT_EQ(latestBackup(dir.folder()), earlier);
    EXPECT_TRUE(sameFiles(folderBytes(earlier), earlierBytes)) << "the earlier backup is untouched";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.root() / "Temp"), {}), 1) << "no half backup is left";
}

// A rename that fails part way: the message names the file it was (built
// before the staged list changes), the rest waits with the commit record
// and is finished by the next save, which then makes its own backup.
TEST_F(ListRewrite, AFailedRenameNamesItsFileAndIsFinishedLater)
{
    writeStoredFiles(dir, 10);
    load("10-14-1999.sco");
    const FolderBytes before = folderBytes(dir.root() / "Report");
    edit.EditText[1] = QStringLiteral("改過的第二題");
    {
        NativeSteps steps;
        // The first rename is the day's own save.
        steps.failAt(NativeStep::Replace, 3, ENOSPC, dir.root() / "Report");
        auto report = save();
        ASSERT_FALSE(report);
        EXPECT_TRUE(report.error().contains("1 個檔案已換成新的問題表")) << report.error().toStdString();
        EXPECT_TRUE(report.error().contains(toQString(dir.report("10-13-1999.sco")) + QStringLiteral("：磁碟已滿")))
            << report.error().toStdString();
    }
    EXPECT_TRUE(fs::exists(rewriteRecordPath(dir.folder())));
    EXPECT_EQ(recordsOf(dir.report("10-12-1999.sco"))[1].text, "改過的第二題");
    EXPECT_EQ(recordsOf(dir.report("10-13-1999.sco"))[1].text, "問題 2");

    const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
    EXPECT_FALSE(finish.blocked) << finish.message.toStdString();
    EXPECT_EQ(finish.finished, 3);
    EXPECT_TRUE(finish.message.startsWith("上次修改問題清單時程式中斷，已完成 3 個檔案的改寫"))
        << finish.message.toStdString();
    EXPECT_FALSE(fs::exists(rewriteRecordPath(dir.folder())));
    for (const auto& [name, old] : before)
        EXPECT_EQ(recordsOf(dir.report(name))[1].text, "改過的第二題") << name.toStdString();
    EXPECT_TRUE(sameFiles(folderBytes(latestBackup(dir.folder())), before));
}

TEST_F(ListRewrite, ARecordThatNoLongerMatchesChangesNothingAndStopsTheSave)
{
    writeStoredFiles(dir, 10);
    load("10-14-1999.sco");
    edit.EditText[1] = QStringLiteral("改過的第二題");
    {
        NativeSteps steps;
        steps.failAt(NativeStep::Replace, 2, EIO, dir.root() / "Report");
        ASSERT_FALSE(save());
    }
    // Another program changed a staged file meanwhile.
    const fs::path staged = dir.root() / "Report" / ".10-13-1999.sco.morrowby-new";
    ASSERT_TRUE(fs::exists(staged));
    dir.writeBytes("Report/.10-13-1999.sco.morrowby-new", "changed by another program");
    const FolderBytes now = folderBytes(dir.root() / "Report");

    const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
    EXPECT_TRUE(finish.blocked);
    EXPECT_TRUE(finish.message.contains("10-13-1999.sco")) << finish.message.toStdString();
    EXPECT_TRUE(finish.message.contains(toQString(latestBackup(dir.folder())))) << finish.message.toStdString();
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), now));
    EXPECT_TRUE(fs::exists(rewriteRecordPath(dir.folder())));

    const fs::path backup = latestBackup(dir.folder());
    auto report = save();
    ASSERT_FALSE(report);
    EXPECT_TRUE(report.error().contains("這次沒有改寫任何檔案")) << report.error().toStdString();
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), now));
    EXPECT_EQ(latestBackup(dir.folder()), backup) << "no new backup over the one that holds the old set";
}

// Another program writes a stored file after the save has read it and before
// the renames: its change is kept, and no file of the set changes.
TEST_F(ListRewrite, AFileChangedByAnotherProgramMeanwhileStopsTheSaveBeforeAnyRename)
{
    writeStoredFiles(dir, 10);
    load("10-14-1999.sco");
    edit.EditText[1] = QStringLiteral("改過的第二題");
    FolderBytes expected = folderBytes(dir.root() / "Report");
    const QByteArray theirs = "written by another program\r\n";
    bool written = false;
    // Past half of the steps every file has been read and none renamed.
    const auto report = carryListChange(dir.folder(), table, ListChange{edit, keptPositions(edit, origins)},
                                        QStringLiteral("10-15-1999"), [&](int done, int total) {
                                            if (!written && 2 * done >= total) {
                                                dir.writeBytes("Report/10-12-1999.sco", theirs);
                                                written = true;
                                            }
                                        });
    ASSERT_TRUE(written);
    ASSERT_FALSE(report);
    EXPECT_TRUE(report.error().contains("別的程式改過了")) << report.error().toStdString();
    EXPECT_TRUE(report.error().contains("10-12-1999.sco")) << report.error().toStdString();
    expected["10-12-1999.sco"] = theirs;
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), expected)) << "no new file, no record, theirs kept";
    EXPECT_FALSE(fs::exists(rewriteRecordPath(dir.folder())));

    // Saved again, the file is taken as it now is: here no day file, so it
    // is left as it is and named, and the others are rewritten.
    const auto again = save();
    ASSERT_TRUE(again);
    EXPECT_EQ(readBytes(dir.report("10-12-1999.sco")), theirs);
    EXPECT_EQ(again->problems.size(), 1u);
}

TEST_F(ListRewrite, TrailingBlankLinesAreRewrittenLikeAnyOtherFile)
{
    writeStoredFiles(dir, 3);
    dir.writeBytes("Report/10-11-1999.sco", readBytes(dir.report("10-12-1999.sco")) + "\r\n\r\n");
    load("10-14-1999.sco");
    edit.EditText[0] = QStringLiteral("改過的");
    auto report = save();
    ASSERT_TRUE(report) << report.error().toStdString();
    EXPECT_TRUE(report->problems.empty()) << problemsMessage(*report, dir.folder()).toStdString();
    EXPECT_EQ(recordsOf(dir.report("10-11-1999.sco"))[0].text, "改過的");
}

// A UTF-8 file whose first number, written back in code page 950, would
// begin with the bytes of a byte-order mark: the save refuses it as the day
// save does, instead of writing a file that no longer loads.
TEST_F(ListRewrite, ANumberThatWouldReadAsAByteOrderMarkIsRefused)
{
    writeStoredFiles(dir, 2);
    dir.writeBytes("Report/10-11-1999.sco",
                   "\xEF\xBB\xBF" + QStringLiteral("嚜濃,\"問題 1\",1\r\n2,\"問題 2\",2\r\n").toUtf8());
    const DayFileContent loaded = readDayRecords(dir.report("10-11-1999.sco"), 2);
    ASSERT_FALSE(loaded.problem) << loaded.problem->message.toStdString();
    ASSERT_EQ(loaded.records[0].number, "嚜濃") << "the file loads";
    load("10-14-1999.sco");
    const FolderBytes before = folderBytes(dir.root() / "Report");
    edit.EditText[1] = QStringLiteral("改過的");
    auto report = save();
    ASSERT_FALSE(report);
    EXPECT_TRUE(report.error().contains("10-11-1999.sco 無法改寫")) << report.error().toStdString();
    EXPECT_TRUE(report.error().contains("題號「嚜濃」不符合檔案格式")) << report.error().toStdString();
    EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), before));
}

TEST_F(ListRewrite, AMessageOfManyFilesShowsTwentyAndWritesTheWholeList)
{
    ListRewriteReport report;
    for (int i = 0; i < 300; ++i)
        report.problems.push_back({QStringLiteral("%1.sco").arg(i, 3, 10, QChar(u'0')), QStringLiteral("原因")});
    const QString message = problemsMessage(report, dir.folder());
    EXPECT_EQ(message.count(u'\n'), 1 + 19 + 2) << message.toStdString();
    EXPECT_TRUE(message.contains("019.sco"));
    EXPECT_FALSE(message.contains("020.sco"));
    EXPECT_TRUE(message.contains("…還有 280 個檔案"));
    const fs::path list = dir.root() / "Temp" / "沒有改寫的檔案.txt";
    EXPECT_TRUE(message.contains(toQString(list)));
    EXPECT_EQ(readBytes(list).count("\r\n"), 300);
    EXPECT_TRUE(readBytes(list).contains("299.sco：原因"));
}

TEST_F(ListRewrite, FilesThatDoNotFitAreLeftAsTheyWereAndNamedInOneMessage)
{
    writeStoredFiles(dir, 10);
    dir.writeDayFile("10-10-1999.sco", {1, 2, 3, 4, 5}); // fewer records than questions
    dir.writeBytes("Report/10-11-1999.sco", "\"1\",\"\xff\xfe\",1\r\n");
    dir.writeDayFile("10-09-1999.sco", {}, 11); // one record more than the questions
    load("10-14-1999.sco");
    const QByteArray shortFile = readBytes(dir.report("10-10-1999.sco"));
    const QByteArray badFile = readBytes(dir.report("10-11-1999.sco"));
    const QByteArray longFile = readBytes(dir.report("10-09-1999.sco"));
    edit.EditText[0] = QStringLiteral("改過的");
    auto report = save();
    ASSERT_TRUE(report) << report.error().toStdString();
    EXPECT_EQ(readBytes(dir.report("10-10-1999.sco")), shortFile);
    EXPECT_EQ(readBytes(dir.report("10-11-1999.sco")), badFile);
    const QString message = problemsMessage(*report, dir.folder());
    EXPECT_TRUE(message.contains("10-10-1999.sco")) << message.toStdString();
    EXPECT_TRUE(message.contains("少於問題數"));
    EXPECT_TRUE(message.contains("10-11-1999.sco"));
    EXPECT_EQ(readBytes(dir.report("10-09-1999.sco")), longFile);
    EXPECT_TRUE(message.contains("10-09-1999.sco"));
    EXPECT_EQ(report->rewritten.size(), 4);
    EXPECT_EQ(recordsOf(dir.report("sample.tx_"))[0].text, "改過的");
}

TEST_F(ListRewrite, ASecondSaveStartsFromTheFirstAndLeavesTheOldTableOut)
{
    writeStoredFiles(dir, 10);
    load("10-14-1999.sco");
    deleteEntries(edit, origins, {0});
    ASSERT_TRUE(save());
    // The table still holds the ten questions until it is reloaded; the
    // editor goes on from the nine it saved.
    for (int p = 0; p < edit.EditCount; ++p)
        origins[p] = p;
    deleteEntries(edit, origins, {0});
    auto second = save(9);
    ASSERT_TRUE(second) << second.error().toStdString();
    EXPECT_TRUE(second->problems.empty()) << problemsMessage(*second, dir.folder()).toStdString();
    for (int d = 0; d < DayNames.size(); ++d) {
        const DayRecords r = recordsOf(dir.report(DayNames[d]));
        ASSERT_EQ(r.size(), 8u);
        EXPECT_EQ(r[0].text, "問題 3");
        EXPECT_EQ(r[0].count, CountValue{dayCount(d, 2)});
    }
}

TEST(ListRewriteFiles, StoredFilesAreDayFilesAndTxFilesWithoutTheScratchFile)
{
    TempProgramFolder dir;
    for (const char* name : {"b.sco", "a.TX_", "tmp.tx_", "x.xls", "c.SCO", "sco"})
        dir.writeBytes(fs::path("Report") / name, "");
    fs::create_directories(dir.root() / "Report" / "d.sco");
    EXPECT_EQ(storedFiles(dir.folder()), (std::vector<QString>{"a.TX_", "b.sco", "c.SCO"}));
    EXPECT_EQ(reportFolderFiles(dir.folder()).size(), 6u);
}

// The order that makes the save safe, as the file seam sees it: the backup's
// files on disk before the backup folder appears, and it on disk before the
// commit record; every new file on disk before the record; the record on disk
// before the first stored file is replaced; the renames on disk before the
// record goes. With a few files each is flushed alone, with many the file
// system at once. A flush left out or moved after the step it must precede
// fails here.
TEST_F(ListRewrite, EveryFlushComesBeforeTheStepThatReliesOnIt)
{
    for (const int days : {2, 40}) {
        SCOPED_TRACE(days);
        TempProgramFolder d;
        d.writeDayFile("sample.tx_", {}, 5);
        for (int i = 0; i < days; ++i)
            d.writeDayFile(QStringLiteral("01-%1-2000.sco").arg(i + 1, 2, 10, QChar(u'0')), {1, 2, 3, 4, 5});
        QuestionTable t;
        t.QuesCount = 5;
        for (int p = 0; p < 5; ++p) {
            t.QuesNum[p] = QString::number(p + 1);
            t.QuesText[p] = QStringLiteral("問題 %1").arg(p + 1);
        }
        WorkingCopy e;
        EntryOrigins o{};
        setupWorkingCopy(e, t, o);
        e.EditText[0] = QStringLiteral("改過的");
        NativeSteps seen;
        ASSERT_TRUE(carryListChange(d.folder(), t, ListChange{e, keptPositions(e, o)}, QStringLiteral("10-15-1999")));
        const fs::path temp = d.root() / "Temp", report = d.root() / "Report", record = rewriteRecordPath(d.folder());
        const fs::path backup = latestBackup(d.folder());

        const int backupInPlace = seen.find(NativeStep::Replace, backup);
        ASSERT_GE(backupInPlace, 0);
        EXPECT_EQ(seen.unflushedWriteBefore(temp, backupInPlace), -1) << "a backup file not on disk in time";
        const int tempFlushed = seen.find(NativeStep::FlushFolder, temp, false, backupInPlace);
        const int recordWritten = seen.find(NativeStep::Replace, record);
        ASSERT_GE(recordWritten, 0);
        EXPECT_TRUE(tempFlushed > backupInPlace && tempFlushed < recordWritten) << "Temp flushed before the record";
        EXPECT_EQ(seen.unflushedWriteBefore(report, recordWritten), -1) << "a new file not on disk before the record";
        const int recordStaged
            = seen.findLast(NativeStep::Write, d.root() / ("." + record.filename().native() + StagedSuffix));
        ASSERT_GE(recordStaged, 0);
        EXPECT_TRUE(seen.flushedBetween(recordStaged, recordWritten)) << "the record on disk before it counts";
        const int rootFlushed = seen.find(NativeStep::FlushFolder, d.root(), false, recordWritten);
        const int firstRename = seen.find(NativeStep::Replace, report, true, recordWritten);
        ASSERT_GE(firstRename, 0);
        EXPECT_TRUE(rootFlushed > recordWritten && rootFlushed < firstRename) << "the record's name on disk first";
        const int lastRename = seen.findLast(NativeStep::Replace, report, true);
        const int reportFlushed = seen.find(NativeStep::FlushFolder, report, false, lastRename);
        const int recordRemoved = seen.find(NativeStep::Remove, record);
        ASSERT_GE(recordRemoved, 0);
        EXPECT_TRUE(reportFlushed > lastRename && reportFlushed < recordRemoved) << "the renames on disk first";
    }
}

// The newest five backups stay, and always the one a save just made, also
// when a clock set back gives it a name that sorts before the others.
TEST_F(ListRewrite, FiveBackupsStayAmongThemTheOneJustMade)
{
    writeStoredFiles(dir, 3);
    load("10-14-1999.sco");
    for (int i = 1; i <= 6; ++i)
        fs::create_directory(dir.root() / "Temp" / ("Report-2099-01-01-00000" + std::to_string(i)));
    auto report = save();
    ASSERT_TRUE(report) << report.error().toStdString();
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.root() / "Temp"))
        left.push_back(entry.path().filename().native());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left.size(), KeptBackups);
    EXPECT_TRUE(fs::exists(report->backup)) << "the backup of this save stays";
    EXPECT_EQ(left.back(), "Report-2099-01-01-000006");
    EXPECT_TRUE(std::find(left.begin(), left.end(), "Report-2099-01-01-000002") == left.end());
}

// A commit record that is damaged, cut short or names a path out of the
// report folder finishes nothing and changes no file; the message names it.
TEST_F(ListRewrite, ADamagedRecordFinishesNothing)
{
    writeStoredFiles(dir, 3);
    const QByteArray sum(64, 'a');
    const QByteArray good = "morrowby list rewrite 1\nbackup\tReport-2000-01-01-000000\nfile\tsample.tx_\t"
                            ".sample.tx_.morrowby-new\t10\t"
        + sum + "\nend\t1\n";
    ASSERT_TRUE(parseRewriteRecord(good));
    // The same with how the target was when it was read.
    const QByteArray stamped
        = QByteArray(good).replace("rewrite 1", "rewrite 2").replace(sum + "\n", sum + "\t1\t2\t3\t4\n");
    ASSERT_TRUE(parseRewriteRecord(stamped));
    EXPECT_EQ(parseRewriteRecord(stamped)->entries[0].read, (FileStamp{true, 1, 2, 3, 4}));
    const QByteArray cases[] = {
        QByteArray(stamped).replace("\t2\t3\t", "\tx\t3\t"),          // a stamp that is no number
        QByteArray(stamped).replace("\t3\t4\n", "\t4\n"),             // a field missing
        QByteArray(good).replace(sum + "\n", sum + "\t1\t2\t3\t4\n"), // stamps in a record without them
        "",
        "garbage\n",
        good.chopped(1),                                    // cut before its last line end
        QByteArray(good).replace("end\t1", "end\t2"),       // a file missing
        QByteArray(good).replace("sample.tx_\t", "../x\t"), // out of the report folder
        QByteArray(good).replace("\t10\t", "\t-1\t"),       // no size
    };
    dir.writeBytes("Report/.sample.tx_.morrowby-new", "0123456789");
    const FolderBytes before = folderBytes(dir.root() / "Report");
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_FALSE(parseRewriteRecord(bytes));
        dir.writeBytes(rewriteRecordPath(dir.folder()).filename(), bytes);
        const RewriteFinish finish = finishInterruptedRewrite(dir.folder());
        EXPECT_TRUE(finish.blocked);
        EXPECT_TRUE(finish.message.contains(toQString(rewriteRecordPath(dir.folder()))))
            << finish.message.toStdString();
        EXPECT_TRUE(sameFiles(folderBytes(dir.root() / "Report"), before));
    }
}
