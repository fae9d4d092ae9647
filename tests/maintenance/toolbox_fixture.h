// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The tally window with the toolbox installed on "老婆專用", the links going
// to a recorder, and ways to act inside the toolbox and the editor.
#include "maintenance/frmModify.h"
#include "maintenance/frmWife.h"
#include "stored_files.h"
#include "support/modal.h"
#include "support/program_folder_fixture.h"
#include "tally/frmMain.h"

#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace morrowby::test {

struct ToolboxSession : TestSession {
    frmMain main{context};
    std::vector<QUrl> opened;

    ToolboxSession()
    {
        installToolbox(main, [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        main.show();
    }

    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // "老婆專用": saves the day, then `act` runs in the toolbox, which is
    // closed afterwards unless `act` closed it.
    void inToolbox(const std::function<void(frmWife&)>& act)
    {
        bool ran = false;
        whenModal(
            [&](QWidget* w) {
                auto* toolbox = qobject_cast<frmWife*>(w);
                ran = toolbox != nullptr;
                if (!toolbox)
                    return;
                act(*toolbox);
                if (toolbox->isVisible())
                    toolbox->reject();
            },
            QStringLiteral("frmWife"));
        click(main.Command(9));
        EXPECT_TRUE(ran) << "the toolbox did not open";
    }

    // The toolbox's "修改資料": `act` runs in the editor, which is closed
    // with "返回主程式" afterwards.
    void inEditor(const std::function<void(frmModify&)>& act)
    {
        bool ran = false;
        whenModal(
            [&](QWidget* w) {
                auto* editor = qobject_cast<frmModify*>(w);
                ran = editor != nullptr;
                if (!editor)
                    return;
                act(*editor);
                if (editor->isVisible())
                    click(editor->Command(7));
            },
            QStringLiteral("frmModify"));
        inToolbox([](frmWife& toolbox) { click(toolbox.Command(3)); });
        EXPECT_TRUE(ran) << "the editor did not open";
    }
};

} // namespace morrowby::test
