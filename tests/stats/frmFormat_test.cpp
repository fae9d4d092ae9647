// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats_window_fixture.h"

#include "support/test_data.h"
#include "ui/painted_background.h"
#include "reports/report_export.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// What follows is a space, the number of listed days and "筆", as in " 2 筆".
const QString Header = QStringLiteral("準備計算以下的檔案   共有:");

struct ReportWindow : StatsSession {
    // The copies go into the temporary program folder before a window opens there. copy_file
    // throws when a picture cannot be copied, so a test does not go on without its previews.
    ReportWindow()
    {
        // The previews come with the program folder.
        for (const char* name : {"preV00.jpg", "preV01.jpg"})
            fs::copy_file(installationFolder() / name, dir.root() / name);
    }
};

// Two images are equal only if their formats are too, so this and shown below both convert to
// RGB32 before they are compared.
QImage picture(const fs::path& file)
{
    return QImage(toQString(file)).convertToFormat(QImage::Format_RGB32);
}

// Clicks an option button (press and release on it), without depending on
// where the style draws its round indicator.
void choose(QRadioButton* option)
{
    option->click();
}

// Takes the pixmap the label holds. Scaled contents change how it is drawn and not the pixmap, so
// it can be compared with the file pixel by pixel.
QImage shown(const frmFormat& w)
{
    return w.Image1()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(ReportWindow, OpensWithFormatOneItsPreviewAndTheStatusLine)
{
    ReportWindow s;
    s.loadToday(day({0, 0}));
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        EXPECT_EQ(w.windowTitle(), "匯出報表格式");
        EXPECT_TRUE(w.optFormat(0)->isChecked());
        EXPECT_EQ(w.optFormat(0)->text(), "格式一");
        EXPECT_EQ(w.optFormat(1)->text(), "格式二");
        // Both formats carry the same tip.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(w.optFormat(i)->toolTip(), "日期為X軸,問題為Y軸");
        EXPECT_EQ(w.Image1()->toolTip(), "輸出預覽");
        EXPECT_TRUE(w.cmdExcle()->toolTip().contains("Report/格式一.xls")) << w.cmdExcle()->toolTip().toStdString();
        EXPECT_TRUE(w.Image1()->hasScaledContents());
        EXPECT_EQ(shown(w), picture(s.dir.root() / "preV00.jpg"));
        EXPECT_EQ(w.fleFile()->toolTip(), "選取完後按右鍵加入統計清單");
        EXPECT_EQ(w.fleFile()->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(linesOf(w.lstS()), QStringList{"狀態欄"});
        EXPECT_EQ(w.chosenFormat(), 0);

        click(w.cmdCul());
        EXPECT_EQ(linesOf(w.lstS()), QStringList{"你沒有選擇任何檔案!"});
        // A click without a listed day adds no beep, while each finished computation does, as the
        // later test of the texts counts.
        EXPECT_EQ(s.prompts.beeps, 1) << "only the load beeped";
    });
}

TEST(ReportWindow, FormatTwoIsPreviewedButNeitherComputedNorExported)
{
    ReportWindow s;
    s.loadToday(day({0, 0}));
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        // Format two can be looked at, but both buttons are switched off while it is chosen and
        // come back with format one.
        choose(w.optFormat(1));
        EXPECT_EQ(w.chosenFormat(), 1);
        EXPECT_FALSE(w.cmdCul()->isEnabled());
        EXPECT_FALSE(w.cmdExcle()->isEnabled());
        EXPECT_EQ(shown(w), picture(s.dir.root() / "preV01.jpg"));
        choose(w.optFormat(0));
        EXPECT_TRUE(w.cmdCul()->isEnabled());
        EXPECT_TRUE(w.cmdExcle()->isEnabled());
        EXPECT_EQ(shown(w), picture(s.dir.root() / "preV00.jpg"));
        // Leaves the window with format two chosen, so that the next opening has something it
        // could wrongly have kept.
        choose(w.optFormat(1));
    });
    // Every opening starts afresh with format one.
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        EXPECT_TRUE(w.optFormat(0)->isChecked());
        EXPECT_TRUE(w.cmdCul()->isEnabled());
    });
}

TEST(ReportWindow, TextsOfTheLastFileOutliveTheWindow)
{
    const ReportTexts* texts = nullptr;
    // A QPointer turns null when its window is destroyed, so it can be asked after the closing,
    // where a plain pointer would dangle.
    QPointer<frmFormat> firstWindow;
    ReportWindow s;
    DayRecords first = day({1, 2, 3}), second = day({1, 2, 3});
    // Differs from the text in the first file, so the texts show which of the two files was read
    // last.
    second[0].text = "第二個檔案的問題";
    s.dir.writeDayFile("01-01-2000.sco", first);
    s.dir.writeDayFile("01-02-2000.sco", second);
    s.loadToday(day({0, 0, 0}));
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        firstWindow = &w;
        EXPECT_EQ(w.FmtText()[0], "") << "empty until the first computation of the run";
        s.listDays(w, {"01-01-2000.sco", "01-02-2000.sco"});
        EXPECT_EQ(linesOf(w.lstS()), (QStringList{Header + " 2 筆", "01-01-2000.sco", "01-02-2000.sco"}));
        // The second press must give the same texts as the first and beep once more.
        for (int press = 0; press < 2; ++press) {
            click(w.cmdCul());
            EXPECT_EQ(w.FmtText()[0], "第二個檔案的問題");
            EXPECT_EQ(w.FmtText()[2], "問題 3");
            // The table has three questions, so the fourth text is never filled.
            EXPECT_EQ(w.FmtText()[3], "");
        }
        EXPECT_EQ(s.prompts.beeps, 3); // the load and two computations
        EXPECT_TRUE(s.prompts.messages().isEmpty());
        click(w.cmdQuit());
        EXPECT_FALSE(w.isVisible());
    });
    // The ranking window is kept for the whole run, but this one is made anew each time, so
    // anything that has to last must be held outside it.
    EXPECT_TRUE(firstWindow.isNull()) << "the window is gone once closed";
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        texts = &w.FmtText();
        EXPECT_EQ(linesOf(w.lstS()), QStringList{"狀態欄"}) << "a new window each opening";
        // The new window has computed nothing yet, so this text can only come from the earlier
        // one.
        EXPECT_EQ(w.FmtText()[0], "第二個檔案的問題");
    });
    EXPECT_NE(texts, nullptr);
}

TEST(ReportWindow, UnreadableDayLeavesTheTextsAndIsNamed)
{
    ReportWindow s;
    DayRecords good = day({1, 1}), shortOne = day({1});
    good[1].text = "好的";
    // The short day is listed last and would supply the texts if it could be read. Its own text
    // makes it visible if even one record were taken over.
    shortOne[0].text = "短的";
    s.dir.writeDayFile("01-01-2000.sco", good);
    s.dir.writeDayFile("01-02-2000.sco", shortOne);
    s.loadToday(day({0, 0}));
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        s.listDays(w, {"01-01-2000.sco", "01-02-2000.sco"});
        click(w.cmdCul());
        // The texts come from the last day that could be read, here the first in the list.
        EXPECT_EQ(w.FmtText()[0], "問題 1");
        EXPECT_EQ(w.FmtText()[1], "好的");
        ASSERT_EQ(s.prompts.messages().size(), 1);
        EXPECT_TRUE(s.prompts.messages()[0].contains("01-02-2000.sco"));
        EXPECT_FALSE(s.prompts.messages()[0].contains("01-01-2000.sco"));
    });
}

TEST(ReportWindow, ExportMenuWritesTheListedDaysWithTheirLabels)
{
    ReportWindow s;
    s.office.putWorkbook(s.dir.report(ReportWorkbook), MemoryWorkbook::withSheets(1, "報表"));
    s.office.putWorkbook(s.dir.report(ReportTemplate), MemoryWorkbook::withSheets(1, "範本"));
    DayRecords listed = day({1, 4});
    listed[1].text = "標籤二";
    s.dir.writeDayFile("01-01-2000.sco", listed);
    // Reports have an archive folder of their own, Score1. One workbook in it makes the first
    // proposal 001.
    s.dir.writeBytes("Score1/000.xls", "x");
    s.loadToday(day({0, 0}));
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        s.listDays(w, {"01-01-2000.sco"});
        click(w.cmdCul());
        // The answer has to be in place before the export asks for the name.
        s.prompts.inputs = {"舊的"};
        s.choose(w, w.excelMenu().mnuNewBook);
    });
    // The archive name proposed counts the workbooks of Score1; format one
    // is written, from the template, with the labels of "開始計算".
    EXPECT_EQ(s.lastProposal(), "001");
    // The archive has the old report sheet, and the workbook below, started from the template, has
    // the new one.
    EXPECT_EQ(s.workbook(s.dir.root() / "Score1" / "舊的.xls").sheetNames(), QStringList{"報表1"});
    const MemoryWorkbook wb = s.workbook(s.dir.report(ReportWorkbook));
    ASSERT_EQ(wb.sheetNames(), QStringList{"範本1"});
    EXPECT_EQ(wb.sheets[0].text("B2"), "01-01-2000");
    // Row 4 is the second question; the label is the changed text that the click took from the
    // listed day.
    EXPECT_EQ(wb.sheets[0].text("A4"), "標籤二");
    // Column B is the first listed day, so this is its count for question 2.
    EXPECT_EQ(wb.sheets[0].value("B4"), CellValue{4.0});
    EXPECT_EQ(s.prompts.messages(), QStringList{DoneMessage});
    EXPECT_EQ(s.office.running, 0);
}

TEST(StatisticsBackgrounds, EachWindowPaintsItsGradient)
{
    ReportWindow s;
    s.loadToday(day({0}));
    // What the window shows on screen, at its top and bottom edges beside the controls.
    auto check = [](QWidget* w, QColor top, QPoint topAt, QPoint bottomAt) {
        // The picture contains the child widgets as well, so the points must lie beside the
        // controls or they would meet a control's colour.
        const QImage image = w->grab().toImage();
        EXPECT_EQ(image.pixelColor(topAt.x(), 0), top) << w->objectName().toStdString();
        // The y of bottomAt counts upwards from the lower edge; at the top only x is used. Both
        // gradients end in black.
        EXPECT_EQ(image.pixelColor(bottomAt.x(), image.height() - 1 - bottomAt.y()), QColor(Qt::black))
            << w->objectName().toStdString();
    };
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        // The lower point lies five pixels right of the file list, since the list would cover the
        // background further left.
        check(&w, QColor(200, 255, 200), QPoint(5, 0), QPoint(w.fleFile()->geometry().right() + 5, 0));
    });
    s.inWindow<frmFormat>(10, [&](frmFormat& w) {
        // Three pixels from the right edge, at the top and at the bottom.
        check(&w, QColor(255, 200, 150), QPoint(w.width() - 3, 0), QPoint(w.width() - 3, 0));
    });
}

TEST(DayLists, TheRightButtonOnlyOffersTheMenuAndAddsTheDaysSelected)
{
    ReportWindow s;
    const QStringList names{"01-01-2000.sco", "01-02-2000.sco", "01-03-2000.sco", "01-04-2000.sco"};
    for (const QString& name : names)
        s.dir.writeDayFile(name, day({1}));
    s.loadToday(day({0}));
    const QStringList chosen{"01-02-2000.sco", "01-04-2000.sco"};
    // Both windows offer the same four parts, so one check serves them both.
    auto check = [&](FileListBox* list, QMenu* mnuSel, QAction* mnuAdd, QListWidget* lstS) {
        // The two chosen days have one between them that is not selected, and the right-clicks aim
        // at that one.
        ctrlSelect(list, chosen);
        ASSERT_EQ(list->selectedNames(), chosen);
        // A right-click on an entry that is not selected, and one below the entries.
        const auto other = list->findItems("01-03-2000.sco", Qt::MatchExactly);
        ASSERT_EQ(other.size(), 1);
        // Either click would change the selection if the list treated it like a left-click: the
        // first to the entry under it, the second to nothing.
        for (const QPoint at : {list->visualItemRect(other[0]).center(), belowTheEntries(list)}) {
            rightClick(list, at);
            EXPECT_TRUE(mnuSel->isVisible());
            // Hidden again so that the next round proves that its own click opened the menu.
            mnuSel->hide();
            EXPECT_EQ(list->selectedNames(), chosen) << "a right-click changed the selection";
        }
        // Adding through a click on an unselected entry still lists the two selected days, not the
        // entry under the pointer.
        addChosenDays(list, mnuSel, mnuAdd, list->visualItemRect(other[0]).center());
        EXPECT_EQ(linesOf(lstS), (QStringList{Header + " 2 筆"} + chosen));
        // A left-button release offers nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, belowTheEntries(list));
        // The last adding has closed the menu, so if it were visible now, the left button would
        // have opened it.
        EXPECT_FALSE(mnuSel->isVisible());
    };
    s.inWindow<frm10Score>(8, [&](frm10Score& w) { check(w.fleFile(), w.mnuSel(), w.mnuAdd(), w.lstS()); });
    s.inWindow<frmFormat>(10, [&](frmFormat& w) { check(w.fleFile(), w.mnuSel(), w.mnuAdd(), w.lstS()); });
}
