// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The start of a run finishes the rewrite that a killed editor save left
// half done, and says so; a start without one says nothing.
#include "app/interrupted_rewrite.h"
#include "maintenance/list_rewrite.h"
#include "maintenance/rewrite_record.h"
#include "maintenance/working_copy_edit.h"
#include "support/native_steps.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(InterruptedRewrite, TheStartFinishesItAndSaysHowManyFiles)
{
    FolderSession s;
    s.dir.writeDayFile("sample.tx_", {}, 3);
    s.dir.writeDayFile("10-13-1999.sco", {1, 2, 3});
    s.dir.writeDayFile("10-14-1999.sco", {4, 5, 6});
    finishInterruptedRewriteAtStart(s.dir.folder(), s.prompts);
    EXPECT_TRUE(s.prompts.messages().isEmpty());

    QuestionTable table;
    table.QuesCount = 3;
    for (int p = 0; p < 3; ++p) {
        table.QuesNum[p] = QString::number(p + 1);
        table.QuesText[p] = QStringLiteral("問題 %1").arg(p + 1);
    }
    WorkingCopy edit;
    EntryOrigins origins{};
    setupWorkingCopy(edit, table, origins);
    edit.EditText[2] = QStringLiteral("改過的");
    {
        // A failed first rename stands for a kill there: the record stays.
        NativeSteps steps;
        steps.failAt(NativeStep::Replace, 1, EIO, s.dir.root() / "Report");
        ASSERT_FALSE(carryListChange(s.dir.folder(), table, ListChange{edit, keptPositions(edit, origins)},
                                     QStringLiteral("10-15-1999")));
    }
    ASSERT_TRUE(fs::exists(rewriteRecordPath(s.dir.folder())));

    finishInterruptedRewriteAtStart(s.dir.folder(), s.prompts);
    ASSERT_EQ(s.prompts.messages().size(), 1);
    EXPECT_TRUE(s.prompts.messages()[0].startsWith("上次修改問題清單時程式中斷，已完成 3 個檔案的改寫"))
        << s.prompts.messages()[0].toStdString();
    for (const char* name : {"sample.tx_", "10-13-1999.sco", "10-14-1999.sco"})
        EXPECT_EQ(readDayRecords(s.dir.report(QString::fromUtf8(name)), 3).records[2].text, "改過的") << name;
    EXPECT_FALSE(fs::exists(rewriteRecordPath(s.dir.folder())));
}
