// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/painted_background.h"
#include "maintenance/frmHelp.h"
#include "maintenance/help_text.h"
#include "maintenance/rest_animation.h"
#include "maintenance/rest_picture.h"
#include "support/test_data.h"
#include "toolbox_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QVideoFrame>
#include <QVideoSink>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Drives the toolbox dialog the way a user would and checks what it leaves behind in the main
// window, the day files and the desktop. Most tests store a day file, load it through mnuToday,
// then act on the modal dialog in a callback given to inToolbox; what outlasts the dialog is
// checked after that call returns. The help window opens on its own, so openHelp looks for it
// among the application's top-level widgets and gives null when none is visible. The test of the
// shipped files stands apart: it builds the help window and a media player directly on the
// installation folder.
frmHelp* openHelp()
{
    // A closed window can stay in this list until it is deleted, so visibility decides whether the
    // help counts as open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<frmHelp*>(w); help && help->isVisible())
            return help;
    return nullptr;
}

} // namespace

TEST(Toolbox, ButtonsLabelsBackgroundAndTheStillPicture)
{
    ToolboxSession s;
    s.dir.writeDayFile("sample.tx_", {}, 3);
    s.main.mnuToday()->trigger();
    s.inToolbox([](frmWife& t) {
        EXPECT_EQ(t.windowTitle(), "老婆專用工具箱");
        EXPECT_TRUE(t.isModal());
        struct Button {
            int n;
            const char* caption;
            const char* tip;
        } buttons[] = {{1, "", "參觀我的網頁"},
                       {2, "", "寫信給我"},
                       {5, "", "簡易說明檔"},
                       {3, "修改資料", "新增.刪除或修改問題"},
                       {4, "次數歸零", "注意!!不能復原!!!"}};
        // Starting at -1 lets the first button sit at x 0; after that each must lie strictly right
        // of the one before. The table follows the screen, 1, 2, 5, 3, 4, not the numbers.
        int left = -1;
        for (const auto& b : buttons) {
            EXPECT_EQ(t.Command(b.n)->text(), QString::fromUtf8(b.caption));
            EXPECT_EQ(t.Command(b.n)->toolTip(), QString::fromUtf8(b.tip));
            EXPECT_GT(t.Command(b.n)->x(), left) << "top row, in this order";
            left = t.Command(b.n)->x();
        }
        EXPECT_EQ(t.Label2()->text(), "請你尊重智慧財產權, 寫程式是很累的...有問題請來信或者參觀作者的網站");
        EXPECT_TRUE(t.Label1()->text().isEmpty());
        // Near black at the left, deep rose at a third, magenta from two thirds on.
        auto* bg = t.findChild<PaintedBackground*>();
        // A failed ASSERT leaves only this lambda, which is enough to keep the null pointer from
        // being used below.
        ASSERT_NE(bg, nullptr);
        const QImage picture = bg->picture().toImage();
        const int w = picture.width();
        // For a picture 400 wide this samples column 133. Integer division can miss the exact
        // third, so the blue there, still rising, gets a tolerance of 6.
        const QColor third = picture.pixelColor(w / 3, 5);
        EXPECT_EQ(third.red(), 255);
        EXPECT_EQ(third.green(), 0);
        EXPECT_NEAR(third.blue(), 128, 6);
        EXPECT_EQ(picture.pixelColor(w - 1, 5), QColor(255, 0, 255));
        EXPECT_LT(picture.pixelColor(1, 5).red(), 5);
        // No screen to play the clip on: the still picture stands in.
        EXPECT_TRUE(t.aniRest()->showsStill());
        EXPECT_FALSE(t.aniRest()->still()->pixmap().isNull());
    });
}

TEST(Toolbox, ResetAsksThenZerosTheCountsWithoutRecolouringOrSaving)
{
    ToolboxSession s;
    // Seven counts make seven questions, so rows 0 to 6 of the main window are filled and rows 7
    // to 9 stay blank.
    s.dir.writeDayFile("10-15-1999.sco", {3, 0, 5, 1, 2, 4, 7});
    s.main.mnuToday()->trigger();
    // Bytes and colour are taken before the reset, as the later checks compare against them.
    const QByteArray saved = readBytes(s.dir.report("10-15-1999.sco"));
    const QColor redBefore = s.main.txtCnt(0)->palette().color(QPalette::Text);

    // The answers are used in order: the first press of Command(4) is cancelled, the second
    // confirmed.
    s.prompts.choices = {false, true};
    s.inToolbox([&](frmWife& t) {
        s.click(t.Command(4));
        EXPECT_EQ(s.prompts.asked.back().kind, "okCancel");
        EXPECT_EQ(s.prompts.asked.back().text, "確定嗎? 此動作會將表單內的次數都歸零,此動作無法復原!");
        EXPECT_EQ(s.context.table.QuesCnt[0], CountValue{3.0}) << "Cancel changes nothing";
        EXPECT_EQ(s.main.txtCnt(0)->text(), "3");

        s.click(t.Command(4));
        EXPECT_TRUE(t.isVisible()) << "the toolbox stays open";
        for (int p = 0; p < 7; ++p)
            EXPECT_EQ(s.context.table.QuesCnt[p], CountValue{0.0});
        // Rows without a question must stay blank; a reset that wrote "0" into all ten would fail
        // from row 7 on.
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(s.main.txtCnt(r)->text(), r < 7 ? "0" : "") << r;
        EXPECT_EQ(s.main.txtCnt(0)->palette().color(QPalette::Text), redBefore) << "no recolouring";
        EXPECT_EQ(readBytes(s.dir.report("10-15-1999.sco")), saved) << "nothing saved";
    });
    // The zeros reach the file only through this press on the main window; until then it holds the
    // old counts.
    s.click(s.main.Command(2));
    for (const DayRecord& r : recordsOf(s.dir.report("10-15-1999.sco")))
        EXPECT_EQ(r.count, CountValue{0.0});
}

TEST(Toolbox, AuthorLinksGoToTheDesktopHandler)
{
    ToolboxSession s;
    s.dir.writeDayFile("sample.tx_", {}, 3);
    s.main.mnuToday()->trigger();
    s.inToolbox([&](frmWife& t) {
        s.click(t.Command(1));
        s.click(t.Command(2));
        EXPECT_TRUE(t.isVisible());
    });
    // Checked first because the lines below index both entries, in the order of the presses.
    ASSERT_EQ(s.opened.size(), 2u);
    // The addresses of the build's settings (placeholders unless set).
    EXPECT_EQ(s.opened[0].toString(), AuthorHomePage);
    // Matching text alone would also accept a setting that parses to no usable URL.
    EXPECT_TRUE(s.opened[0].isValid());
    EXPECT_EQ(s.opened[1].scheme(), "mailto");
    EXPECT_EQ(s.opened[1].toString(), "mailto:" + AuthorMail);
    EXPECT_TRUE(s.prompts.asked.empty());
}

TEST(Toolbox, HelpShowsTheFileWithALeadingEmptyLineBesideTheMainWindow)
{
    ToolboxSession s;
    s.dir.writeDayFile("sample.tx_", {}, 3);
    s.main.mnuToday()->trigger();
    // The file must be in place before the press that opens the help. It is Big5 with CRLF line
    // ends.
    s.dir.writeBytes(toPath(HelpFileName), big5("第一行\r\n第二行\r\n第三行\r\n"));
    s.inToolbox([&](frmWife& t) { s.click(t.Command(5)); });

    frmHelp* help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the toolbox is unloaded";
    EXPECT_EQ(help->windowTitle(), "對話方塊標題");
    // Three lines that each end in CRLF become four blocks, the added empty one first; the last
    // line end adds no blank line at the bottom.
    EXPECT_EQ(help->Text1()->toPlainText(), "\n第一行\n第二行\n第三行");
    EXPECT_EQ(help->Text1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(help->Text1()->palette().color(QPalette::Base), QColor(255, 224, 192));
    EXPECT_EQ(help->OKButton()->text(), "確定");
    // The tally window takes input while the help is open.
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    s.click(s.main.cmdAdd(0));
    EXPECT_EQ(s.main.txtCnt(0)->text(), "1") << "the tally window took no input beside the help";
    EXPECT_EQ(s.context.table.QuesCnt[0], CountValue{1.0});
    s.click(help->OKButton());
    // Lets events still pending from the close run before the window is looked for.
    QApplication::processEvents();
    EXPECT_EQ(openHelp(), nullptr);

    // Without the file the window says so, and the program goes on.
    fs::remove(s.dir.root() / toPath(HelpFileName));
    s.inToolbox([&](frmWife& t) { s.click(t.Command(5)); });
    help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->Text1()->toPlainText().contains("請先讀我.txt")) << help->Text1()->toPlainText().toStdString();
    // openHelp searches the whole application, so a help window left open could be found by a
    // later test.
    help->close();
}

TEST(Toolbox, ShippedHelpTextAndClipAreUsable)
{
    const fs::path installation = installationFolder();
    ASSERT_TRUE(fs::exists(installation / toPath(HelpFileName))) << "the help text is not shipped";
    {
        // The folder is declared before the window that is given it, so it is destroyed after it.
        ProgramFolder folder{installation};
        frmHelp help(folder);
        const QString text = help.Text1()->toPlainText();
        EXPECT_TRUE(text.startsWith("\n"));
        EXPECT_GT(text.size(), 20);
        // The replacement character would mean that some bytes of the file could not be decoded.
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
        const auto read = readHelpText(folder.file(HelpFileName));
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        // Only the line ends differ: the text box gives back "\n" where the file has CRLF. The
        // leading empty line is already part of what readHelpText returns.
        EXPECT_EQ(text, QString(*read).replace("\r\n", "\n")) << "the window shows the shipped text";
    }

    const fs::path clip = installation / toPath(RestClipName);
    ASSERT_TRUE(fs::exists(clip));
    EXPECT_LT(fs::file_size(clip), 200u * 1024);
    // Qt Multimedia decodes it: a frame of the clip's size arrives.
    QMediaPlayer player;
    // The sink receives frames without any video widget, so decoding can be tested without a
    // display.
    QVideoSink sink;
    player.setVideoSink(&sink);
    QSize frameSize;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& f) {
        if (f.isValid())
            frameSize = f.size();
    });
    bool failed = false;
    QObject::connect(&player, &QMediaPlayer::errorOccurred, [&] { failed = true; });
    player.setSource(QUrl::fromLocalFile(toQString(clip)));
    player.play();
    // At most 500 waits of 10 ms, about five seconds, ending early on a frame or an error. qWait
    // runs the event loop, which the player's signals need; on a timeout frameSize stays empty and
    // the size check fails.
    for (int i = 0; i < 500 && frameSize.isEmpty() && !failed; ++i)
        QTest::qWait(10);
    player.stop();
    EXPECT_FALSE(failed) << player.errorString().toStdString();
    EXPECT_EQ(frameSize, RestClipSize);
}

TEST(Toolbox, OnADisplayTheClipPlaysAndWithoutItTheStillShows)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a display (run with QT_QPA_PLATFORM=xcb under xvfb-run)";
    ToolboxSession s;
    s.dir.writeDayFile("sample.tx_", {}, 3);
    s.main.mnuToday()->trigger();
    // The clip must be in the program folder before the toolbox opens.
    fs::copy_file(installationFolder() / toPath(RestClipName), s.dir.root() / toPath(RestClipName));
    s.inToolbox([](frmWife& t) {
        for (int i = 0; i < 300 && !t.aniRest()->isPlaying(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(t.aniRest()->isPlaying());
        EXPECT_FALSE(t.aniRest()->showsStill());
        // An error can still arrive after playback has begun, so the state is read again half a
        // second later.
        QTest::qWait(500);
        EXPECT_TRUE(t.aniRest()->isPlaying()) << "still playing: no error came up";
    });
    // The toolbox is opened anew after the removal, and this second opening must fall back to the
    // still picture.
    fs::remove(s.dir.root() / toPath(RestClipName));
    s.inToolbox([](frmWife& t) { EXPECT_TRUE(t.aniRest()->showsStill()); });
}
