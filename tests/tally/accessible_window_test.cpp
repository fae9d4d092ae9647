// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tally window without a mouse and for a screen reader: the names of
// the rows' controls follow what the rows show, and every toolbar command
// answers a key that its tooltip names.
#include "support/program_folder_fixture.h"
#include "support/test_data.h"
#include "core/cp950_text.h"
#include "tally/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Shows a real tally window on a temporary program folder and works it by keys alone. One test
// loads days and turns pages, comparing the accessible names of a row's three controls with the
// names expected for a question or for an empty row. The other sends each toolbar command's key
// and looks at what it did: a menu, a page, a status text, a box or a recorded opener. Both need
// the window active before the first key, which the constructor waits for.
struct ShownWindow : TestSession {
    frmMain window{context};

    ShownWindow()
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The accessible names of one row's controls, compared as one value so that a failure prints
    // all three.
    struct Names {
        QString add, del, count;
        bool operator==(const Names&) const = default;
    };
    Names names(int k) const
    {
        return {window.cmdAdd(k)->accessibleName(), window.cmdDel(k)->accessibleName(),
                window.txtCnt(k)->accessibleName()};
    }
    // Takes the question's number and not the row, because the two part after the first page: row
    // 0 then stands for question 11. The count box is named by its number alone, without the text.
    static Names question(const QString& number, const QString& text)
    {
        return {"第 " + number + " 題 加一：" + text, "第 " + number + " 題 減一：" + text,
                "第 " + number + " 題 次數"};
    }
    static Names empty(int k)
    {
        // Rows count from 0 in the code and from 1 in the name: k = 5 is 第 6 列.
        const QString row = "第 " + QString::number(k + 1) + " 列 ";
        return {row + "加一：這一列沒有問題", row + "減一：這一列沒有問題", row + "次數：這一列沒有問題"};
    }
};

// googletest prints the values of a failed EXPECT_EQ with this; it finds it because it stands in
// the namespace of the type.
std::ostream& operator<<(std::ostream& out, const ShownWindow::Names& n)
{
    return out << n.add.toStdString() << " | " << n.del.toStdString() << " | " << n.count.toStdString();
}

} // namespace

TEST(Accessible, RowNamesFollowThePageAndTheLoadedDayCaptionsStay)
{
    ShownWindow w;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(w.names(k), ShownWindow::empty(k)) << k; // before a load

    // 25 questions leave the third page half full, so one load shows both full and empty rows.
    w.dir.writeDayFile("10-15-1999.sco", std::vector<double>(25, 0.0), 25);
    w.window.mnuToday()->trigger();
    EXPECT_EQ(w.names(2), ShownWindow::question("3", "問題 3"));
    QTest::keyClick(&w.window, Qt::Key_PageDown);
    EXPECT_EQ(w.names(0), ShownWindow::question("11", "問題 11"));
    QTest::keyClick(&w.window, Qt::Key_PageDown); // 21 to 25: rows 5 to 9 empty
    EXPECT_EQ(w.names(4), ShownWindow::question("25", "問題 25"));
    EXPECT_EQ(w.names(5), ShownWindow::empty(5));
    QTest::keyClick(&w.window, Qt::Key_PageUp);
    EXPECT_EQ(w.names(9), ShownWindow::question("15", "問題 15"));

    // Another day with other texts, and markup shown as written.
    w.dir.writeDayFile("10-15-1999.sco",
                       DayRecords{{"1", true, "如何變更登入密碼?", 2.0}, {"2", true, "<b>x</b>", 0.0}});
    // The same file name is loaded again with only two questions, so row 2 must give up the name
    // it had from the first load.
    w.window.mnuToday()->trigger();
    EXPECT_EQ(w.names(0), ShownWindow::question("1", "如何變更登入密碼?"));
    EXPECT_EQ(w.names(1), ShownWindow::question("2", "<b>x</b>"));
    EXPECT_EQ(w.names(2), ShownWindow::empty(2));
    // The accessible names must not have replaced the captions that are seen on the buttons.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(w.window.cmdAdd(k)->text(), "+");
        EXPECT_EQ(w.window.cmdDel(k)->text(), "-");
    }
}

TEST(Accessible, EveryToolbarCommandAnswersTheKeyItsTooltipNames)
{
    ShownWindow w;
    // Twelve questions need a second page, which gives PageDown somewhere to go.
    w.dir.writeDayFile("10-15-1999.sco", std::vector<double>(12, 0.0), 12);
    w.window.mnuToday()->trigger();
    std::vector<int> opened;
    // Recorders stand in for the other windows; each notes its own command number, so the order of
    // opening can be compared at the end.
    w.window.openers.topTen = [&] { opened.push_back(6); };
    w.window.openers.ranking = [&] { opened.push_back(8); };
    w.window.openers.format = [&] { opened.push_back(10); };
    w.window.openers.toolbox = [&] { opened.push_back(9); };

    struct Key {
        int command;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    const Key keys[] = {
        {1, Qt::Key_O, Qt::ControlModifier, "Ctrl+O"},     {2, Qt::Key_S, Qt::ControlModifier, "Ctrl+S"},
        {3, Qt::Key_PageDown, Qt::NoModifier, "PageDown"}, {4, Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
        {7, Qt::Key_E, Qt::ControlModifier, "Ctrl+E"},     {6, Qt::Key_T, Qt::ControlModifier, "Ctrl+T"},
        {8, Qt::Key_R, Qt::ControlModifier, "Ctrl+R"},     {10, Qt::Key_F, Qt::ControlModifier, "Ctrl+F"},
        {9, Qt::Key_B, Qt::ControlModifier, "Ctrl+B"},     {5, Qt::Key_Q, Qt::ControlModifier, "Ctrl+Q"},
    };
    QStringList names;
    for (const Key& k : keys) {
        EXPECT_TRUE(w.window.Command(k.command)->toolTip().endsWith(QStringLiteral("（%1）").arg(k.name)))
            << k.command << " " << w.window.Command(k.command)->toolTip().toStdString();
        names << k.name;
    }
    // Two commands that share a key would leave fewer than ten names.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 10);
    EXPECT_TRUE(w.window.Command(7)->toolTip().contains("Report/列印資料.xls"))
        << w.window.Command(7)->toolTip().toStdString();
    // The help text lists them all.
    const Result<QString> help
        = decodeCp950Text(readBytes(installationFolder() / "請先讀我.txt"), "請先讀我.txt", Undecodable::Refuse);
    // An assertion and not an expectation, because the loop below dereferences the text.
    ASSERT_TRUE(help);
    for (const QString& name : names)
        EXPECT_TRUE(help->contains(name)) << name.toStdString();

    // From a count box, as an operator who typed a count would press them.
    w.window.txtCnt(0)->setFocus();
    // The key goes to the widget with the focus, not to the window, so a count box that kept the
    // key for itself would fail the test.
    const auto press = [&](int command) {
        for (const Key& k : keys)
            if (k.command == command)
                QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    };
    // The mouse is parked near the bottom of the window, so that a menu opened at the pointer
    // would miss the position checked below.
    QCursor::setPos(w.window.mapToGlobal(QPoint(w.window.width() / 2, w.window.height() - 5)));
    press(1);
    EXPECT_TRUE(w.window.mnuLoad()->isVisible());
    const QToolButton* load = w.window.Command(1);
    EXPECT_EQ(w.window.mnuLoad()->pos(), load->mapToGlobal(QPoint(0, load->height())))
        << "opened by a key: below the button, not at the mouse";
    // An open menu would take the next keys, so it is hidden and the focus put back into the count
    // box.
    w.window.mnuLoad()->hide();
    w.window.txtCnt(0)->setFocus();
    press(3);
    EXPECT_EQ(w.window.labNum(0)->text(), "11");
    press(4);
    EXPECT_EQ(w.window.labNum(0)->text(), "1");
    press(2);
    EXPECT_TRUE(fs::exists(w.dir.report("10-15-1999.sco")));
    EXPECT_EQ(w.window.statusText(), "儲存完畢! 問題總數:12 檔名:10-15-1999.sco");
    press(7); // no office in tests: the daily log says so
    // This is the only box so far, so the load, the paging and the save showed none.
    EXPECT_EQ(w.prompts.asked.size(), 1u);
    for (int command : {6, 8, 10, 9})
        press(command);
    EXPECT_EQ(opened, (std::vector<int>{6, 8, 10, 9}));
    // Comes last because it closes the window that the other keys need.
    press(5);
    EXPECT_FALSE(w.window.isVisible());
}
