// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two tally windows on one program folder, as two runs would be: a save that
// finds the day file changed since this window read or wrote it asks first;
// 否 leaves the other's file and keeps this window's counts, 是 overwrites.
#include "support/program_folder_fixture.h"
#include "tally/frmMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// A second run on the same folder: its own prompts, table and window.
struct OtherRun {
    ScriptedPrompts prompts;
    AppContext context;
    frmMain window{context};
    explicit OtherRun(const TestSession& first) : context(first.dir.folder(), prompts, first.context.today) {}
};

void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

CountValue savedCount(const TestSession& s, int p)
{
    return readDayFile(s.dir.report("10-15-1999.sco"))->at(p).count;
}

const QString Changed = QStringLiteral("已經被別的程式");
const QString NotLoadedHere = QStringLiteral("已經存在，不是這裡載入的");

} // namespace

TEST(ChangedDayFile, ASaveOverAnotherRunsSaveAsksFirst)
{
    for (const bool todayExists : {true, false}) {
        SCOPED_TRACE(todayExists ? "today's file loaded" : "the template loaded by both");
        TestSession s;
        s.dir.writeDayFile("sample.tx_", {}, 5);
        if (todayExists)
            s.dir.writeDayFile("10-15-1999.sco", {1, 1, 1, 1, 1});
        frmMain first(s.context);
        OtherRun other(s);
        first.mnuToday()->trigger();
        other.window.mnuToday()->trigger();

        click(other.window.cmdAdd(0));
        click(other.window.Command(2));
        ASSERT_TRUE(other.prompts.asked.empty()) << "nothing had changed under the other run";
        const QByteArray others = readBytes(s.dir.report("10-15-1999.sco"));

        click(first.cmdAdd(1));
        click(first.cmdAdd(1));
        s.prompts.choices = {false};
        click(first.Command(2));
        ASSERT_EQ(s.prompts.asked.size(), 1u);
        EXPECT_EQ(s.prompts.asked[0].kind, "yesNo");
        // A template day read no day file: what is there now was not loaded here.
        EXPECT_TRUE(s.prompts.asked[0].text.contains(todayExists ? Changed : NotLoadedHere))
            << s.prompts.asked[0].text.toStdString();
        EXPECT_TRUE(s.prompts.asked[0].text.contains("10-15-1999.sco"));
        EXPECT_EQ(readBytes(s.dir.report("10-15-1999.sco")), others) << "否 keeps the other run's file";
        EXPECT_EQ(first.txtCnt(1)->text(), todayExists ? "3" : "2") << "and this window's counts";
        EXPECT_EQ(s.context.table.QuesCnt[1], CountValue{todayExists ? 3.0 : 2.0});

        s.prompts.choices = {true};
        click(first.Command(2));
        ASSERT_EQ(s.prompts.asked.size(), 2u);
        EXPECT_EQ(savedCount(s, 1), CountValue{todayExists ? 3.0 : 2.0}) << "是 overwrites";
        EXPECT_TRUE(first.statusText().startsWith("儲存完畢!"));

        // Its own file, saved again, is not asked about.
        click(first.cmdAdd(1));
        click(first.Command(2));
        EXPECT_EQ(s.prompts.asked.size(), 2u);
        EXPECT_EQ(savedCount(s, 1), CountValue{todayExists ? 4.0 : 3.0});
    }
}
