// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A day file that goes away while the day chooser is open: choosing it gives
// a clear message, and the day on screen stays as it was.
#include "fault_fixture.h"
#include "support/modal.h"
#include "tally/frmLoad.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

TEST(LoadFaults, DayFileDeletedWhileTheChooserIsOpen)
{
    TallyDay t;
    t.loadAndCount();
    const QStringList boxes = t.countBoxes();
    const QString status = t.window.statusText();
    const size_t messages = t.prompts.messages().size();

    bool chose = false;
    whenModal(
        [&](QWidget* w) {
            auto* load = qobject_cast<frmLoad*>(w);
            ASSERT_NE(load, nullptr);
            QListWidgetItem* item = nullptr;
            for (int i = 0; i < load->fle()->count(); ++i)
                if (load->fle()->item(i)->text() == "10-14-1999.sco")
                    item = load->fle()->item(i);
            ASSERT_NE(item, nullptr);
            fs::remove(t.dir.report("10-14-1999.sco"));
            load->fle()->setCurrentItem(item);
            const QPoint at = load->fle()->visualItemRect(item).center();
            QTest::mouseClick(load->fle()->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(load->labSize(1)->text(), "10-14-1999.sco");
            EXPECT_EQ(load->labSize(0)->text(), "") << "no size for a file that is gone";
            QTest::mouseDClick(load->fle()->viewport(), Qt::LeftButton, {}, at);
            chose = true;
        },
        "frmLoad");
    t.window.mnuPast()->trigger();
    ASSERT_TRUE(chose);

    ASSERT_EQ(t.prompts.messages().size(), messages + 1);
    const QString message = t.prompts.messages().last();
    EXPECT_TRUE(message.contains("10-14-1999.sco")) << message.toStdString();
    EXPECT_TRUE(message.contains("問題表沒有改變")) << message.toStdString();
    EXPECT_EQ(t.context.table.DayFileName, "10-15-1999.sco");
    EXPECT_EQ(t.context.table.QuesCount, 51);
    EXPECT_EQ(t.countsInMemory(), TallyDay::expectedCounts());
    EXPECT_EQ(t.countBoxes(), boxes);
    EXPECT_EQ(t.window.statusText(), status);
    EXPECT_FALSE(fs::exists(t.dir.report("10-14-1999.sco"))) << "nothing written in its place";

    // The day on screen is still the one that the next save writes.
    t.click(t.window.Command(2));
    auto saved = readDayFile(t.dir.report("10-15-1999.sco"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)[0].count, CountValue{4.0});
}
