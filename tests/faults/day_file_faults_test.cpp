// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Day files that the load must refuse, and presses that must not count: each
// refusal names the file (and the line), and the day on screen, the counts in
// memory and the files stay as they were.
#include "fault_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

const QString Today = QStringLiteral("10-15-1999.sco");

// The state a refused load must leave alone.
struct Seen {
    QStringList boxes;
    std::vector<CountValue> counts;
    QString status;
    QString file;
};

Seen seen(const TallyDay& t)
{
    return {t.countBoxes(), t.countsInMemory(), t.window.statusText(), t.context.table.DayFileName};
}

void expectUnchanged(const TallyDay& t, const Seen& before)
{
    EXPECT_EQ(t.countBoxes(), before.boxes);
    EXPECT_EQ(t.countsInMemory(), before.counts);
    EXPECT_EQ(t.window.statusText(), before.status);
    EXPECT_EQ(t.context.table.DayFileName, before.file);
}

} // namespace

TEST(DayFileFaults, LoadsRefuseNumbersOutOfLineAndCountsBeyondTheLimit)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* line;
    } cases[] = {
        {"a number twice", "\"1\",\"Printer\",10\r\n\"1\",\"Mail\",0\r\n", "第 2 行"},
        {"a number no save can write", "\"1,5\",\"Printer\",10\r\n", "第 1 行"},
        {"a number code page 950 cannot hold",
         QByteArray("\xEF\xBB\xBF") + QString("\"1\",\"a\",1\r\n\"2😀\",\"b\",2\r\n").toUtf8(), "第 2 行"},
        {"a bare number a save writes as a byte-order mark", QByteArray::fromBase64("Ce+7v78JABAAACwJLAkg"), "第 1 行"},
        {"a count beyond the limit", "\"1\",\"a\",1\r\n\"2\",\"b\",9000000000000000000\r\n", "第 2 行"},
    };
    for (const auto& c : cases) {
        TallyDay t;
        t.loadAndCount();
        const Seen before = seen(t);
        const size_t messages = t.prompts.messages().size();
        // Another program put the file there since the day was loaded.
        t.dir.writeBytes(fs::path("Report") / Today.toStdString(), c.bytes);
        t.window.mnuToday()->trigger();
        ASSERT_EQ(t.prompts.messages().size(), messages + 1) << c.what;
        const QString message = t.prompts.messages().back();
        EXPECT_TRUE(message.contains(Today + " " + QString::fromUtf8(c.line)))
            << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains("問題表沒有改變")) << c.what;
        expectUnchanged(t, before);
        EXPECT_EQ(readBytes(t.dir.report(Today)), c.bytes) << c.what;
    }
}

TEST(DayFileFaults, APressBeyondTheCountLimitSaysSoAndCountsNothing)
{
    TallyDay t;
    t.dir.writeBytes("Report/10-15-1999.sco",
                     "\"1\",\"a\",999999999999\r\n\"2\",\"b\",-999999999999\r\n\"3\",\"c\",1\r\n");
    t.window.show();
    t.window.mnuToday()->trigger();
    ASSERT_EQ(t.context.table.QuesCount, 3);

    t.click(t.window.cmdAdd(0));
    ASSERT_EQ(t.prompts.messages().size(), 1u);
    EXPECT_TRUE(t.prompts.messages().back().contains("999999999999"));
    EXPECT_EQ(t.window.txtCnt(0)->text(), "999999999999");
    EXPECT_EQ(t.context.table.QuesCnt[0], CountValue{999999999999.0});
    t.click(t.window.cmdDel(0));
    EXPECT_EQ(t.window.txtCnt(0)->text(), "999999999998");

    // A count typed into the box beyond the limit: the press changes nothing.
    t.window.txtCnt(2)->clear();
    QTest::keyClicks(t.window.txtCnt(2), "5000000000000");
    t.click(t.window.cmdAdd(2));
    ASSERT_EQ(t.prompts.messages().size(), 2u);
    EXPECT_EQ(t.window.txtCnt(2)->text(), "5000000000000");
    EXPECT_EQ(t.context.table.QuesCnt[2], CountValue{1.0});

    // What the save writes loads again.
    t.click(t.window.Command(2));
    t.window.mnuToday()->trigger();
    EXPECT_EQ(t.prompts.messages().size(), 2u) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.context.table.QuesCnt[0], CountValue{999999999998.0});
}

TEST(DayFileFaults, AFifoOrADeviceNamedAsTodaysFileIsRefusedAtOnce)
{
    for (const char* kind : {"fifo", "link to a fifo", "link to /dev/zero"}) {
        TallyDay t;
        t.loadAndCount();
        const Seen before = seen(t);
        const size_t messages = t.prompts.messages().size();
        const fs::path today = t.dir.report(Today);
        fs::remove(today);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(mkfifo(today.c_str(), 0600), 0);
        } else if (std::string(kind) == "link to a fifo") {
            ASSERT_EQ(mkfifo(t.dir.report("pipe").c_str(), 0600), 0);
            fs::create_symlink(t.dir.report("pipe"), today);
        } else {
            fs::create_symlink("/dev/zero", today);
        }
        // In a child that is ended after a few seconds: a load that blocks or
        // reads for ever shows as no answer.
        const auto answer = inChild([&] {
            alarm(10);
            t.window.mnuToday()->trigger();
            QStringList out{QString::number(t.prompts.messages().size() - messages)};
            out << t.prompts.messages().back();
            return out.join(QChar(0x1F)).toUtf8();
        });
        ASSERT_TRUE(answer) << kind << ": the load did not end";
        const QStringList lines = QString::fromUtf8(*answer).split(QChar(0x1F));
        EXPECT_EQ(lines[0], "1") << kind;
        EXPECT_TRUE(lines[1].contains(Today)) << kind << ": " << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(std::string(kind) == "fifo" ? "不是一般的檔案" : "連結"))
            << kind << ": " << lines[1].toStdString();
        // The same in this process, now that it cannot hang.
        t.window.mnuToday()->trigger();
        expectUnchanged(t, before);
    }
}
