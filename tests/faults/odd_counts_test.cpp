// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Counts that a day file may hold but the counting never makes, very large
// (up to the limit of ±999999999999) or very small: a day read with them is
// saved in a form the next load reads back to the same counts, so the day is
// not lost at its next save. (Counts are written to 15 significant digits, as
// many as a double holds exactly.) A count beyond the limit is refused at the
// load and at a press.
#include "fault_fixture.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

QStringList shown(const std::vector<CountValue>& counts)
{
    QStringList out;
    for (const CountValue& c : counts)
        out << countText(c);
    return out;
}

} // namespace

TEST(OddCounts, LoadSaveLoadKeepsEveryCount)
{
    TallyDay t;
    const QByteArray huge = "999999999999";
    t.dir.writeBytes("Report/10-15-1999.sco",
                     "\"1\",\"a\"," + huge
                         + "\r\n\"2\",\"b\",0.0000001\r\n"
                           "\"3\",\"c\",-999999999999.0\r\n\"4\",\"d\",0.1234567890123456789\r\n\"5\",\"e\",\r\n");
    t.window.mnuToday()->trigger();
    ASSERT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    const QStringList loaded = shown(t.countsInMemory());
    ASSERT_EQ(loaded.size(), 5);
    EXPECT_EQ(t.countsInMemory()[0], CountValue{huge.toDouble()});

    t.click(t.window.Command(2));
    t.window.mnuToday()->trigger();
    EXPECT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(t.window.statusText(), "載入完畢!  題數:5 檔案:10-15-1999.sco");
    EXPECT_EQ(shown(t.countsInMemory()), loaded);
    EXPECT_EQ(t.countsInMemory()[0], CountValue{huge.toDouble()});
}
