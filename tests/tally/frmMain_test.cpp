// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/modal.h"
#include "support/program_folder_fixture.h"
#include "tally/frmLoad.h"
#include "tally/frmMain.h"
#include "app/start_notice.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProxyStyle>
#include <QStatusBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Drives the real tally window with mouse clicks, key presses and menu triggers, then checks the
// ten visible rows, the status text, the shared table and the bytes of the day files. A test
// builds a session with its window, writes day files into the session's folder and loads one
// through mnuToday or mnuPast. The table belongs to the context, so stored counts can be compared
// with what the boxes show. The chooser keeps mnuPast's trigger waiting, so whenModal gets its
// handler before the trigger, and the handler has to end the dialog.
struct TallyWindow : TestSession {
    frmMain window{context};

    // Reads all ten number labels, blank ones included, so that a comparison with range() also
    // proves that unused rows were cleared.
    QStringList numbers() const
    {
        QStringList out;
        for (int k = 0; k < 10; ++k)
            out << window.labNum(k)->text();
        return out;
    }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Takes the text colour from the box's palette, which is where the tests tell a counted row
    // from an uncounted one.
    QColor colour(int k) const { return window.txtCnt(k)->palette().color(QPalette::Text); }
};

// Builds the expected number labels and pads them with empty strings up to rows. range(21, 25)
// gives 21 to 25 and five blanks; range(1, 0) skips the first loop and gives ten blanks, the
// picture before a load.
QStringList range(int from, int to, int rows = 10)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    while (out.size() < rows)
        out << QString();
    return out;
}

// Boxes that are empty or at 0 are expected in dark blue, boxes with a count above 0 in red.
const QColor DarkBlue(0, 0, 128), Red(255, 0, 0);

// Clicks the chooser's entry and double-clicks it, as the operator chooses a day.
void doubleClickToChoose(frmLoad* load, const QListWidgetItem* item)
{
    // visualItemRect answers in viewport coordinates, so the mouse events go to viewport() and not
    // to the list widget itself.
    const QPoint at = load->fle()->visualItemRect(item).center();
    QTest::mouseClick(load->fle()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(load->fle()->viewport(), Qt::LeftButton, {}, at);
    // A chooser left open would keep the caller's trigger waiting for ever. The failure is
    // therefore recorded without leaving the function, and reject() ends the dialog so the test
    // can finish.
    if (load->isVisible()) {
        ADD_FAILURE() << "the double-click did not choose";
        load->reject();
    }
}

} // namespace

TEST(StartUp, CancelShowsNoWindowOkCaptionsWithTheDate)
{
    TestSession s;
    // The prompts answer from this scripted list: the first start is declined, the second
    // accepted.
    s.prompts.choices = {false};
    EXPECT_EQ(Main(s.context), nullptr);
    s.prompts.choices = {true};
    auto w = Main(s.context);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Morrowby 10-15-1999");
    // front() is the earliest prompt recorded, so the notice has to come before anything else is
    // asked.
    EXPECT_EQ(s.prompts.asked.front().text, StartNotice);
}

TEST(Tally, BeforeALoadOnlyLoadAndEndWork)
{
    TallyWindow t;
    // Compares every button with its expected state, so one enabled too early fails as surely as
    // one missing. The buttons are numbered from 1, unlike the rows.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(t.window.Command(n)->isEnabled(), n == 1 || n == 5) << n;
}

TEST(Tally, TodayWithoutDayFileLoadsTheTemplateAtZero)
{
    TallyWindow t;
    // The template holds 9 for each question, so the zeros checked below prove that a template's
    // counts are dropped and not merely absent.
    t.dir.writeDayFile("sample.tx_", std::vector<double>(35, 9.0));
    t.window.mnuToday()->trigger();
    EXPECT_EQ(t.window.statusText(), "載入完畢!  題數:35 檔案:sample.tx_");
    // The table keeps the template's own name after the load; a dated name comes with the first
    // save.
    EXPECT_EQ(t.context.table.DayFileName, "sample.tx_");
    EXPECT_EQ(t.numbers(), range(1, 10));
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(t.window.txtCnt(k)->text(), "0");
        EXPECT_EQ(t.colour(k), DarkBlue);
    }
    // Question 35 lies far beyond the ten rows on screen, which shows that the whole table is
    // zeroed and not just the visible page.
    EXPECT_EQ(t.context.table.QuesCnt[34], CountValue{0.0});
    // ViewPos is the number of the last question shown, so the first full page leaves it at 10.
    EXPECT_EQ(t.context.table.ViewPos, 10);
    EXPECT_EQ(t.context.edit.EditCount, 35);
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(t.window.Command(n)->isEnabled()) << n;
    EXPECT_EQ(t.prompts.beeps, 1);
}

TEST(Tally, CountingWithPlusMinusAndTypedCounts)
{
    TallyWindow t;
    // Four questions cover a missing count, a zero and two counts above zero, and leave rows 5 to
    // 10 without a question for the check further down.
    t.dir.writeDayFile("10-15-1999.sco",
                       DayRecords{{"1", true, "a", CountValue{}},
                                  {"2", true, "b", 0.0},
                                  {"3", true, "c", 5.0},
                                  {"4", true, "d", 2.0}});
    t.window.mnuToday()->trigger();
    ASSERT_EQ(t.context.table.DayFileName, "10-15-1999.sco");
    // A question without a count shows an empty box, distinct from "0", though both are dark blue.
    EXPECT_EQ(t.window.txtCnt(0)->text(), "");
    EXPECT_EQ(t.colour(0), DarkBlue);
    EXPECT_EQ(t.colour(2), Red);

    t.click(t.window.cmdAdd(0)); // empty box: stores 1, red
    EXPECT_EQ(t.window.txtCnt(0)->text(), "1");
    EXPECT_EQ(t.context.table.QuesCnt[0], CountValue{1.0});
    EXPECT_EQ(t.colour(0), Red);

    t.click(t.window.cmdDel(1)); // at 0: nothing
    EXPECT_EQ(t.window.txtCnt(1)->text(), "0");
    EXPECT_EQ(t.context.table.QuesCnt[1], CountValue{0.0});
    EXPECT_EQ(t.colour(1), DarkBlue);

    // The box wins over the stored count: text that is no number counts as 0, so plus stores 1 and
    // the former 5 is lost.
    t.window.txtCnt(2)->setText("abc");
    t.click(t.window.cmdAdd(2));
    EXPECT_EQ(t.context.table.QuesCnt[2], CountValue{1.0});
    // The typed 7 replaces the stored 2 as the starting point, so plus gives 8; typed again, minus
    // gives 6.
    t.window.txtCnt(3)->setText("7");
    t.click(t.window.cmdAdd(3));
    EXPECT_EQ(t.context.table.QuesCnt[3], CountValue{8.0});
    t.window.txtCnt(3)->setText("7");
    t.click(t.window.cmdDel(3));
    EXPECT_EQ(t.context.table.QuesCnt[3], CountValue{6.0});
    // Fractions survive a press: 3.5 plus 1 is 4.5, in the box and later in the file.
    t.window.txtCnt(1)->setText("3.5");
    t.click(t.window.cmdAdd(1));
    EXPECT_EQ(t.window.txtCnt(1)->text(), "4.5");

    // A row without a question changes nothing but still recolours.
    t.window.txtCnt(5)->setText("3");
    t.click(t.window.cmdAdd(5));
    EXPECT_EQ(t.window.txtCnt(5)->text(), "3");
    EXPECT_EQ(t.colour(5), Red);
    EXPECT_FALSE(t.context.table.QuesCnt[5].has_value());

    // The save writes the stored counts, not the typed ones.
    t.window.txtCnt(0)->setText("99");
    t.click(t.window.Command(2));
    // Question 1 is written as 1 although its box says 99. Lines end in CR LF, whole counts have
    // no decimal point and 4.5 keeps its fraction.
    EXPECT_EQ(readBytes(t.dir.report("10-15-1999.sco")),
              QByteArray("\"1\",\"a\",1\r\n\"2\",\"b\",4.5\r\n\"3\",\"c\",1\r\n\"4\",\"d\",6\r\n"));
    EXPECT_EQ(t.window.statusText(), "儲存完畢! 問題總數:4 檔名:10-15-1999.sco");
}

TEST(Tally, PagingThroughTwentyFiveAndEightQuestions)
{
    TallyWindow t;
    t.dir.writeDayFile("sample.tx_", {}, 25);
    t.window.mnuToday()->trigger();
    // A reference, so each check below reads the position as it is after the latest click.
    auto& viewPos = t.context.table.ViewPos;
    EXPECT_EQ(t.numbers(), range(1, 10));
    t.click(t.window.Command(3));
    EXPECT_EQ(t.numbers(), range(11, 20));
    EXPECT_EQ(viewPos, 20);
    t.click(t.window.Command(3));
    // The last page is partial: rows 6 to 10 are blank and ViewPos stops at 25, not 30.
    EXPECT_EQ(t.numbers(), range(21, 25));
    EXPECT_EQ(t.window.labQues(5)->text(), "");
    EXPECT_EQ(t.window.txtCnt(9)->text(), "");
    EXPECT_EQ(viewPos, 25);
    // Paging on from the last page has to leave it as it is.
    t.click(t.window.Command(3));
    EXPECT_EQ(t.numbers(), range(21, 25));
    // Paging back takes ten from ViewPos, not from a page number: 25 becomes 15, so the rows show
    // 6 to 15 and not 11 to 20.
    t.click(t.window.Command(4));
    EXPECT_EQ(t.numbers(), range(6, 15));
    EXPECT_EQ(viewPos, 15);
    // Ten less than 15 would be 5, too few to fill the rows, so the first page is shown in full; a
    // further click stays there.
    t.click(t.window.Command(4));
    EXPECT_EQ(t.numbers(), range(1, 10));
    t.click(t.window.Command(4));
    EXPECT_EQ(t.numbers(), range(1, 10));

    t.dir.writeDayFile("sample.tx_", {}, 8);
    t.window.mnuToday()->trigger(); // shorter after longer: rows 8 and 9 empty
    EXPECT_EQ(t.numbers(), range(1, 8));
    // With eight questions there is no second page, so neither direction may move the rows.
    t.click(t.window.Command(3));
    EXPECT_EQ(t.numbers(), range(1, 8));
    t.click(t.window.Command(4));
    EXPECT_EQ(t.numbers(), range(1, 8));
}

TEST(Tally, TemplateDayIsNamedAtItsFirstSaveByTheSaveDate)
{
    TallyWindow t;
    t.dir.writeDayFile("sample.tx_", {}, 3);
    // Taken before the load, to prove later that the save wrote a new file and left the template
    // alone.
    const QByteArray templateBytes = readBytes(t.dir.report("sample.tx_"));
    t.window.mnuToday()->trigger();
    // The day moves on between load and save. The name has to follow the date at the save, so the
    // file is 10-16 although it was loaded on 10-15.
    t.day = QDate(1999, 10, 16); // past midnight
    t.click(t.window.cmdAdd(1));
    t.click(t.window.Command(2));
    EXPECT_EQ(t.context.table.DayFileName, "10-16-1999.sco");
    EXPECT_EQ(
        readBytes(t.dir.report("10-16-1999.sco")),
        QByteArray(
            "\"1\",\"\xb0\xdd\xc3\x44 1\",0\r\n\"2\",\"\xb0\xdd\xc3\x44 2\",1\r\n\"3\",\"\xb0\xdd\xc3\x44 3\",0\r\n"));
    EXPECT_EQ(readBytes(t.dir.report("sample.tx_")), templateBytes);
    // Saving twice writes the same bytes.
    const QByteArray once = readBytes(t.dir.report("10-16-1999.sco"));
    t.click(t.window.Command(2));
    EXPECT_EQ(readBytes(t.dir.report("10-16-1999.sco")), once);
}

TEST(Tally, FailedSaveKeepsRunningWithTheCountsAndTheOldFile)
{
    TallyWindow t;
    t.dir.writeDayFile("10-15-1999.sco", {1, 2, 3});
    const QByteArray before = readBytes(t.dir.report("10-15-1999.sco"));
    t.window.mnuToday()->trigger();
    t.click(t.window.cmdAdd(0));
    // Makes the save fail while the file can still be read for the comparison below.
    fs::permissions(t.dir.report("10-15-1999.sco"), fs::perms::owner_read);
    bool toolboxOpened = false;
    // Stands in for the real toolbox, so the test sees whether the click got as far as opening it.
    t.window.openers.toolbox = [&] { toolboxOpened = true; };
    // This button saves before it opens the toolbox, and a failed save has to stop it there.
    t.click(t.window.Command(9));
    EXPECT_FALSE(toolboxOpened);
    ASSERT_FALSE(t.prompts.messages().isEmpty());
    EXPECT_TRUE(t.prompts.messages().last().startsWith("檔案儲存案錯誤!!請恰程式設計人員!!"));
    EXPECT_TRUE(t.window.isEnabled());
    // The press took question 1 from 1 to 2 in memory; the failed save must neither undo that nor
    // touch the 1 in the file.
    EXPECT_EQ(t.context.table.QuesCnt[0], CountValue{2.0});
    EXPECT_EQ(readBytes(t.dir.report("10-15-1999.sco")), before);
    fs::permissions(t.dir.report("10-15-1999.sco"), fs::perms::owner_all);
    // The same click succeeds once the file can be written, so the failure left nothing blocked.
    t.click(t.window.Command(9));
    EXPECT_TRUE(toolboxOpened);
}

TEST(Tally, BadFileLeavesTableRowsAndButtonsAsTheyWere)
{
    TallyWindow t;
    // Before any load: nothing changes, the toolbar stays disabled.
    t.dir.writeBytes("Report/10-15-1999.sco", "\"1\",\"a\",1\r\n\"2\",\"b\"\r\n");
    t.window.mnuToday()->trigger();
    ASSERT_EQ(t.prompts.messages().size(), 1);
    // The second line of the file lacks its count, and the message has to name both the file and
    // that line.
    EXPECT_TRUE(t.prompts.messages()[0].contains("10-15-1999.sco"));
    EXPECT_TRUE(t.prompts.messages()[0].contains("第 2 行"));
    EXPECT_EQ(t.context.table.QuesCount, 0);
    EXPECT_FALSE(t.window.Command(2)->isEnabled());
    EXPECT_EQ(t.numbers(), range(1, 0));

    // After a load with counts on screen, paged on: a bad file loses none of it.
    t.dir.writeDayFile("10-14-1999.sco", {}, 12);
    whenModal([](QWidget* w) {
        auto* load = qobject_cast<frmLoad*>(w);
        ASSERT_NE(load, nullptr);
        // Looks the day up by name, because the bad file of 10-15 still lies in the same folder.
        const auto found = load->fle()->findItems("10-14-1999.sco", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        doubleClickToChoose(load, found[0]);
    });
    t.window.mnuPast()->trigger();
    ASSERT_EQ(t.context.table.DayFileName, "10-14-1999.sco");
    // Of twelve questions the second page shows 11 and 12, so plus on its second row counts
    // question 12, index 11 in the table.
    t.click(t.window.Command(3));
    t.click(t.window.cmdAdd(1));
    // Kept from before the failing load, which must not replace the status text.
    const QString status = t.window.statusText();
    // Today's file is still the bad one, so this load fails with a day already in the table.
    t.window.mnuToday()->trigger();
    ASSERT_EQ(t.prompts.messages().size(), 2);
    EXPECT_EQ(t.context.table.QuesCount, 12);
    EXPECT_EQ(t.context.table.DayFileName, "10-14-1999.sco");
    EXPECT_EQ(t.context.table.ViewPos, 12);
    EXPECT_EQ(t.context.table.QuesCnt[11], CountValue{1.0});
    EXPECT_EQ(t.numbers(), range(11, 12));
    EXPECT_EQ(t.window.txtCnt(1)->text(), "1");
    EXPECT_EQ(t.colour(1), Red);
    EXPECT_EQ(t.window.statusText(), status);
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(t.window.Command(n)->isEnabled()) << n;
    t.click(t.window.Command(2));
    // Reading the past day back shows that the failed load did not redirect the save to today's
    // file.
    const auto saved = readDayFile(t.dir.report("10-14-1999.sco"));
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(saved->at(11).count, CountValue{1.0}) << "the save still goes to the loaded day";
}

TEST(Tally, PastDayChosenInTheChooserIsLoadedAndSavedBack)
{
    TallyWindow t;
    t.dir.writeDayFile("10-14-1999.sco", {4, 5});
    // Not a valid day file, yet it is listed: the chooser shows its details without loading it,
    // and the known length gives the size label an exact value.
    t.dir.writeBytes("Report/10-13-1999.sco", QByteArray(1234, 'x'));
    whenModal([](QWidget* w) {
        auto* load = qobject_cast<frmLoad*>(w);
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->windowTitle(), "選擇載入日期");
        ASSERT_EQ(load->fle()->count(), 2);
        // The entries stand in name order, so 10-13 comes before 10-14.
        auto* other = load->fle()->item(0);
        load->fle()->setCurrentItem(other);
        // The leading space is part of the label's text.
        EXPECT_EQ(load->labSize(0)->text(), " 1234Bytes");
        EXPECT_EQ(load->labSize(1)->text(), "10-13-1999.sco");
        EXPECT_FALSE(load->labSize(2)->text().isEmpty());
        auto* item = load->fle()->item(1);
        load->fle()->setCurrentItem(item);
        doubleClickToChoose(load, item);
    });
    t.window.mnuPast()->trigger();
    EXPECT_EQ(t.window.statusText(), "載入完畢!  題數:2 檔案:10-14-1999.sco");
    // Question 2 goes from 5 to 6, and the save returns to 10-14 although the session's today is
    // 10-15.
    t.click(t.window.cmdAdd(1));
    t.click(t.window.Command(2));
    EXPECT_EQ(readBytes(t.dir.report("10-14-1999.sco")),
              QByteArray("\"1\",\"\xb0\xdd\xc3\x44 1\",4\r\n\"2\",\"\xb0\xdd\xc3\x44 2\",6\r\n"));
}

TEST(Tally, ClosingTheChooserLoadsNothing)
{
    TallyWindow t;
    t.dir.writeDayFile("10-14-1999.sco", {4, 5});
    // Closing the chooser before any load has to leave the save button disabled.
    whenModal([](QWidget* w) { w->close(); });
    t.window.mnuPast()->trigger();
    EXPECT_FALSE(t.window.Command(2)->isEnabled());

    t.dir.writeDayFile("sample.tx_", {}, 3);
    t.window.mnuToday()->trigger();
    t.click(t.window.cmdAdd(0));
    // The same with a day on screen: the unsaved count must survive a chooser closed without a
    // choice.
    whenModal([](QWidget* w) { w->close(); });
    t.window.mnuPast()->trigger();
    EXPECT_EQ(t.context.table.QuesCnt[0], CountValue{1.0}) << "the counts on screen stay";
    EXPECT_EQ(t.window.txtCnt(0)->text(), "1");
}

TEST(Tally, LoadButtonOffersTheMenuWithAccessKeys)
{
    TallyWindow t;
    t.window.show();
    t.click(t.window.Command(1));
    EXPECT_TRUE(t.window.mnuLoad()->isVisible());
    EXPECT_EQ(t.window.mnuToday()->text(), "(&T)今日資料");
    EXPECT_EQ(t.window.mnuPast()->text(), "(&R)往日資料");
    // The click returned with the menu still open, so it is hidden here and no popup outlives the
    // test.
    t.window.mnuLoad()->hide();
}

namespace {

// A style that activates an entry of an item view on a single click, as some
// desktops are set up.
class SingleClickStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        // Answers this one hint and passes all others to the underlying style, so the list
        // otherwise looks and behaves as usual.
        if (hint == QStyle::SH_ItemView_ActivateItemOnSingleClick)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Returns the chooser's three detail labels together, so that one comparison shows whether all of
// them are still blank.
QStringList sizeLabels(const frmLoad& load)
{
    return {load.labSize(0)->text(), load.labSize(1)->text(), load.labSize(2)->text()};
}

} // namespace

TEST(Tally, ChooserShowsNothingUntilAClickAndChoosesOnlyWhatTheOperatorPicked)
{
    TallyWindow t;
    t.window.show();
    t.dir.writeDayFile("10-13-1999.sco", std::vector<double>{7});
    t.dir.writeDayFile("10-14-1999.sco", {4, 5});
    t.dir.writeDayFile("sample.tx_", {}, 3);
    t.window.mnuToday()->trigger();
    t.click(t.window.cmdAdd(0)); // a count on screen that a stray load would drop
    // setStyle does not take ownership, so the style is a local of the test and outlives the
    // handler that puts it on the list.
    SingleClickStyle singleClick;
    whenModal([&](QWidget* w) {
        auto* load = qobject_cast<frmLoad*>(w);
        ASSERT_NE(load, nullptr);
        QListWidget* fle = load->fle();
        // A widget has keyboard focus only in the active window, so the focus check has to wait
        // for this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(load));
        EXPECT_TRUE(fle->hasFocus());
        EXPECT_EQ(fle->currentItem(), nullptr) << "no entry is current on opening";
        EXPECT_EQ(sizeLabels(*load), QStringList({"", "", ""}));
        // Enter before anything is selected chooses nothing.
        QTest::keyClick(fle, Qt::Key_Return);
        EXPECT_TRUE(load->isVisible()) << "Enter chose an entry nobody selected";
        EXPECT_EQ(sizeLabels(*load), QStringList({"", "", ""}));
        // The arrow keys select, as a click does.
        QTest::keyClick(fle, Qt::Key_Down);
        // With no current entry, Down goes to the first one, 10-13.
        EXPECT_EQ(load->labSize(1)->text(), "10-13-1999.sco");

        // One click, even where a click activates, only shows the details.
        fle->setStyle(&singleClick);
        // Measured after the style is set, since a new style may lay the entries out differently.
        const QPoint second = fle->visualItemRect(fle->item(1)).center();
        QTest::mouseClick(fle->viewport(), Qt::LeftButton, {}, second);
        EXPECT_TRUE(load->isVisible()) << "one click loaded the day";
        EXPECT_EQ(load->labSize(1)->text(), "10-14-1999.sco");
        EXPECT_TRUE(load->labSize(0)->text().endsWith("Bytes"));
        // Enter on the entry the operator selected chooses it.
        QTest::keyClick(fle, Qt::Key_Return);
        // As in doubleClickToChoose, an open dialog is reported and then closed so that the
        // trigger returns.
        if (load->isVisible()) {
            ADD_FAILURE() << "Enter on the selected entry did not choose";
            load->reject();
        }
    });
    t.window.mnuPast()->trigger();
    EXPECT_EQ(t.context.table.DayFileName, "10-14-1999.sco");
    EXPECT_EQ(t.window.statusText(), "載入完畢!  題數:2 檔案:10-14-1999.sco");
}

TEST(Tally, BackgroundEdgesHaveTheColoursOfTheFirstAndLastLines)
{
    TallyWindow t;
    t.window.show();
    const QImage main = t.window.centralWidget()->grab().toImage();
    // The colours must match exactly at both ends: the first line has the start colour and line
    // height - 1 the end colour, with no rounding step left over.
    EXPECT_EQ(main.pixelColor(3, 0), QColor(33, 33, 100));
    EXPECT_EQ(main.pixelColor(3, main.height() - 1), QColor(233, 233, 255));

    whenModal([](QWidget* w) {
        const QImage chooser = w->grab().toImage();
        // Sampled three pixels in from the right edge, where the main window was sampled near the
        // left.
        EXPECT_EQ(chooser.pixelColor(chooser.width() - 3, 0), QColor(25, 33, 50));
        EXPECT_EQ(chooser.pixelColor(chooser.width() - 3, chooser.height() - 1), QColor(175, 233, 255));
        w->close();
    });
    t.window.mnuPast()->trigger();
}

TEST(Tally, QuestionTextsAndFileNamesAreShownAsWritten)
{
    TallyWindow t;
    const QString marked = QStringLiteral("信中的<b>粗體</b>字不見了");
    DayRecords records = numberedRecords(2);
    records[0].text = marked;
    // Markup in a file name is legal on Unix-like systems, so a name like this can reach the
    // chooser, the table and the status bar.
    const QString name = QStringLiteral("<b>10-14-1999.sco");
    t.dir.writeDayFile(name, records);
    // A QLabel left on automatic format renders text that looks like HTML, while text() still
    // returns the raw string. Comparing text() alone would miss that, so the label must be set to
    // plain text or hold nothing Qt would take as rich text.
    auto shownAsWritten
        = [](const QLabel* l) { return l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text()); };
    whenModal([&](QWidget* w) {
        auto* load = qobject_cast<frmLoad*>(w);
        ASSERT_NE(load, nullptr);
        const auto found = load->fle()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = load->fle()->visualItemRect(found[0]).center();
        // The click and the double-click are sent separately here because the detail labels are
        // checked between them.
        QTest::mouseClick(load->fle()->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(load->labSize(1)->text(), name);
        EXPECT_TRUE(shownAsWritten(load->labSize(1)));
        QTest::mouseDClick(load->fle()->viewport(), Qt::LeftButton, {}, at);
        if (load->isVisible()) {
            ADD_FAILURE() << "the double-click did not choose";
            load->reject();
        }
    });
    t.window.mnuPast()->trigger();
    ASSERT_EQ(t.context.table.DayFileName, name);
    EXPECT_EQ(t.window.labQues(0)->text(), marked);
    EXPECT_TRUE(shownAsWritten(t.window.labQues(0)));
    // A load takes only the numbers 1..N, so no number holds markup; the
    // label shows it as written all the same.
    EXPECT_EQ(t.window.labNum(1)->textFormat(), Qt::PlainText);
    auto* sb = t.window.findChild<QStatusBar*>(QStringLiteral("sb"));
    ASSERT_NE(sb, nullptr);
    const auto panel = sb->findChildren<QLabel*>();
    ASSERT_FALSE(panel.isEmpty());
    // The first label in the status bar carries the status text, which ends in the file name, so
    // the markup reaches this label too.
    EXPECT_EQ(panel[0]->text(), t.window.statusText());
    EXPECT_TRUE(panel[0]->text().endsWith(name));
    EXPECT_TRUE(shownAsWritten(panel[0]));
}
