// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats_window_fixture.h"

#include "ui/ui_units.h"

#include <QGroupBox>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace morrowby;
using namespace morrowby::test;

namespace {

// Checks the ranking window frmScore on screen and on paper, and at the end how it and frm10Score
// show question texts. A StatsSession loads a day file into the tally window, and the checks run
// inside the modal window that a toolbar button opens. The PDF tests set pdfOutput, click Command1
// and, once the window is closed, read the file back through pdftotext and pdftoppm, which must
// both be installed. Geometry needed for judging the paper is therefore copied out while the
// window is still open, and Paper then turns those window pixels into raster pixels.
struct TopTenCase {
    const char* name;
    std::vector<double> counts; // questions 1 .. n
    // Must hold ten entries, since the test reads all ranks; a nonzero entry q also indexes
    // counts[q - 1], so it may not exceed the number of counts.
    std::vector<int> ranked;    // question numbers shown in ranks 1 .. 10 (0: empty rank)
};

void PrintTo(const TopTenCase& c, std::ostream* os)
{
    *os << c.name;
}

class TopTen : public ::testing::TestWithParam<TopTenCase> {};

// Rasterises the first page into stem.png and loads it. When the tool fails there is no file and
// the image is null, so callers assert on isNull() before reading pixels.
QImage pdfPicture(const QString& pdf, const QString& stem, int dpi = 20)
{
    QProcess p;
    // With -singlefile the tool adds no page number to the name, which is why the path stem +
    // ".png" can be opened below.
    p.start(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    p.waitForFinished(30000);
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The words of the first page with their boxes, in points from the top-left corner.
QMap<QString, QRectF> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QMap<QString, QRectF> out;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        // The word is the key, so a word that occurs twice keeps only its last box. A caption with
        // a space in it is split: "爬行榜 10-15-1999" is found under "爬行榜".
        out.insert(w.captured(5),
                   QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                          QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())));
    }
    return out;
}

bool isWhite(QRgb c)
{
    // The threshold leaves room for faint shades from smoothing: 246 in all three channels still
    // counts as white, 245 in one of them is ink.
    return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}

// The rasterised printout, addressed in the window's own pixels: the paper
// keeps the window's layout at one scale from the printable area's corner.
struct Paper {
    QImage image;
    QPointF origin;   // the window's top-left corner, in points
    double scale = 0; // points per window pixel
    double dpi = 0;

    QPoint at(QPointF windowPixel) const
    {
        const QPointF pt = origin + windowPixel * scale;
        // A point is 1/72 inch. With origin 36, scale 0.5 and dpi 150, window pixel 100 lies at 86
        // points and so at raster pixel 179.
        return (pt * dpi / 72.0).toPoint();
    }
    QRgb pixel(QPointF windowPixel) const { return image.pixel(at(windowPixel)); }
    // Pixels that are not white in a rectangle of window pixels.
    int ink(QRectF windowRect) const
    {
        // Both corners belong to the rectangle, so even an area that shrinks to one raster pixel
        // is examined. It has to lie within the image, as the loops do not clip it.
        const QRect r = QRect(at(windowRect.topLeft()), at(windowRect.bottomRight())).normalized();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += !isWhite(image.pixel(x, y));
        return n;
    }
    // The tallest run of ink in any column of a rectangle, in raster pixels.
    int tallestColumn(QRectF windowRect) const
    {
        const QRect r = QRect(at(windowRect.topLeft()), at(windowRect.bottomRight())).normalized();
        int tallest = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            int top = -1, bottom = -1;
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (!isWhite(image.pixel(x, y))) {
                    // Only the first and last inked rows are kept, so gaps between them count as
                    // well: ink in rows 10, 11 and 15 gives a height of 6.
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            tallest = std::max(tallest, top < 0 ? 0 : bottom - top + 1);
        }
        return tallest;
    }
};

// The screen layout that the printout changes and must give back.
void expectScreenLayout(frmScore& w, QSize design)
{
    // Call this while the modal window is still open, because the visibility checks on the buttons
    // fail once it is closed.
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.size(), design);
    EXPECT_EQ(w.Frame1()->pos(), QPoint(0, 0));
    EXPECT_TRUE(w.Command1()->isVisible());
    EXPECT_TRUE(w.Command2()->isVisible());
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(w.txtCnt(k)->hasFrame()) << k;
    EXPECT_NE(w.palette().color(QPalette::Window), QColor(Qt::white));
}

} // namespace

TEST_P(TopTen, RanksTheCountsOnScreen)
{
    const TopTenCase& c = GetParam();
    StatsSession s;
    s.loadToday(day(c.counts));
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        EXPECT_EQ(w.windowTitle(), "十大問題排行");
        for (int k = 0; k < 10; ++k) {
            // Rank k + 1 is at index k. A q of 0 stands for a rank without a question, where both
            // text and count must be blank rather than "0".
            const int q = c.ranked[k];
            EXPECT_EQ(w.Label1(k)->text(),
                      QStringList({"第一名", "第二名", "第三名", "第四名", "第五名", "第六名", "第七名", "第八名",
                                   "第九名", "第十名"})[k]);
            EXPECT_EQ(w.labQues(k)->text(), q ? QStringLiteral("問題 %1").arg(q) : QString()) << "rank " << k + 1;
            EXPECT_EQ(w.txtCnt(k)->text(), q ? QString::number(c.counts[q - 1]) : QString()) << "rank " << k + 1;
        }
    });
}

// The expected orders pin down ties, which do not simply follow question numbers. In
// TwosOnesThrees the questions with count 2 come as 4, 5, 1, 2, 3, and of those with count 1 only
// 8, 9 and 10 are shown. A change to the sorting that reorders equal counts fails here.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopTen,
    ::testing::Values(
        TopTenCase{"AllZero", std::vector<double>(12, 0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        TopTenCase{"FivesAndThrees", {5, 3, 5, 3, 5, 0, 0, 0, 0, 0, 0, 0}, {1, 3, 5, 4, 2, 6, 7, 8, 9, 10}},
        TopTenCase{"OnlyTheLastCounted", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, {12, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        TopTenCase{"TwosOnesThrees", {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 3, 3}, {11, 12, 4, 5, 1, 2, 3, 8, 9, 10}},
        TopTenCase{"Ascending", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
        TopTenCase{"FewerThanTen", {1, 3, 2}, {2, 3, 1, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TopTenWindow, ShowsUnsavedCountsAndTheDateOncePerOpening)
{
    StatsSession s;
    s.loadToday(day({0, 0, 0}));
    // The index is zero-based: two clicks on cmdAdd(2) give question 3 a count of 2, and one on
    // cmdAdd(1) gives question 2 a count of 1. The file on disk still holds zeros, so the ranking
    // must come from the table in memory.
    click(s.main.cmdAdd(2));
    click(s.main.cmdAdd(2));
    click(s.main.cmdAdd(1));
    // The second opening would show a caption with the date twice if the window appended it to a
    // title kept from the first.
    for (int opening = 0; opening < 2; ++opening)
        s.inWindow<frmScore>(6, [&](frmScore& w) {
            EXPECT_EQ(w.Frame1()->title(), "爬行榜 10-15-1999");
            EXPECT_EQ(w.labQues(0)->text(), "問題 3");
            EXPECT_EQ(w.txtCnt(0)->text(), "2");
            EXPECT_EQ(w.labQues(1)->text(), "問題 2");
            click(w.Command2());
            EXPECT_FALSE(w.isVisible()) << "返回系統 closes the window";
        });
    EXPECT_EQ(readBytes(s.dir.report("10-15-1999.sco")), encodeDayFile(day({0, 0, 0})).value())
        << "the window writes nothing";
}

TEST(TopTenWindow, PrintsTheRankingAsTextAndGivesTheLayoutBack)
{
    StatsSession s;
    s.loadToday(day(risingTens()));
    QTemporaryDir out;
    const QString pdf = out.filePath("ranking.pdf");
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        const QSize design = w.size();
        // Has to be set before the click, as it sends the printout to this file instead of the
        // default printer.
        w.pdfOutput = pdf;
        click(w.Command1());
        EXPECT_TRUE(s.prompts.messages().isEmpty()) << s.prompts.messages().join("\n").toStdString();
        expectScreenLayout(w, design);
    });

    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("爬行榜 10-15-1999")) << text.toStdString();
    const QStringList ranks{"第一名", "第二名", "第三名", "第四名", "第五名",
                            "第六名", "第七名", "第八名", "第九名", "第十名"};
    for (int k = 0; k < 10; ++k) {
        // risingTens() gives question q the count q * 10, so rank index 0 is question 12 with 120
        // and index 9 is question 3 with 30.
        const int q = 12 - k;
        // Each rank on its own line with its question and count.
        const QRegularExpression line(QStringLiteral("%1\\s+問題 %2\\s+%3").arg(ranks[k]).arg(q).arg(q * 10));
        EXPECT_TRUE(text.contains(line)) << ranks[k].toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains("列印排行")) << "the buttons are hidden on paper";
    EXPECT_FALSE(text.contains("返回系統"));

    // The paper has a white background, also around the frame.
    const QImage page = pdfPicture(pdf, out.filePath("page"));
    ASSERT_FALSE(page.isNull());
    // At 20 dpi, pixel 2 is about 7 points from the paper's edge, so these two samples test the
    // margin and not the window's own background.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() - 3), QColor(Qt::white));
}

TEST(TopTenWindow, PaperIsWhiteWithTheFrameOffsetAndNoBordersCursorOrFocus)
{
    StatsSession s;
    s.loadToday(day(risingTens()));
    QTemporaryDir out;
    const QString pdf = out.filePath("ranking.pdf");
    QRect box[2], question, frame;
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        // Rows within the frame, as laid out on screen and on paper.
        box[0] = w.txtCnt(0)->geometry();
        box[1] = w.txtCnt(1)->geometry();
        question = w.labQues(0)->geometry();
        frame = w.Frame1()->geometry();
        // A focused box can show a text cursor; this makes the first box the one to compare with
        // the unfocused second box below.
        w.txtCnt(0)->setFocus(); // as when the window opens
        w.pdfOutput = pdf;
        click(w.Command1());
        ASSERT_TRUE(s.prompts.messages().isEmpty()) << s.prompts.messages().join("\n").toStdString();
    });

    const QMap<QString, QRectF> words = pdfWords(pdf);
    ASSERT_TRUE(words.contains("第一名") && words.contains("第二名") && words.contains("爬行榜"))
        << words.keys().join(" ").toStdString();
    // Nothing is printed with this printer. It only supplies the printable area of a default PDF
    // page, whose corner is the origin of the layout on paper.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    Paper paper;
    paper.dpi = 150;
    paper.image = pdfPicture(pdf, out.filePath("page"), int(paper.dpi));
    ASSERT_FALSE(paper.image.isNull());
    paper.origin = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
    // The distance between two rows is known in points from the PDF and in pixels from the screen;
    // their quotient is the scale. Rows 40 pixels apart that print 20 points apart give 0.5.
    paper.scale = (words["第二名"].top() - words["第一名"].top()) / (box[1].top() - box[0].top());
    // Also keeps the division by the scale below meaningful.
    ASSERT_GT(paper.scale, 0.2);

    // The frame stands a small margin from the corner: its caption and the
    // first ink on the row of the first rank lie past the margin.
    const QPointF margin(tw(170), tw(150));
    // Converts the caption's position from points back to window pixels, so that it can be
    // compared with the margin. The 2 pixels of slack absorb rounding.
    const double captionTop = (words["爬行榜"].top() - paper.origin.y()) / paper.scale;
    EXPECT_GT(captionTop, margin.y() - 2) << "the frame is not moved down on paper";
    const double rowMiddle = frame.top() + margin.y() + box[0].center().y();
    int firstInk = 0;
    // Walks right from the edge of the printable area along the middle of the first row. The first
    // ink must come after the margin but before the question text, so a frame left at the corner
    // is caught.
    while (firstInk < frame.width() && isWhite(paper.pixel(QPointF(firstInk, rowMiddle))))
        ++firstInk;
    EXPECT_GT(firstInk, margin.x() - 2) << "the frame is not moved right on paper";
    EXPECT_LT(firstInk, margin.x() + question.left());

    const QPointF frameAt = margin;
    // White around the frame (where the buttons were) and inside it (beside a question text).
    EXPECT_TRUE(isWhite(paper.pixel(frameAt + QPointF(20, frame.height() + 20)))) << "the window is not white on paper";
    EXPECT_TRUE(
        isWhite(paper.pixel(frameAt + QPointF(question.left() + question.width() * 0.8, question.center().y()))))
        << "the frame is not white on paper";

    for (int k = 0; k < 2; ++k) {
        // No border along the top of a count box.
        const QRectF top(frameAt + QPointF(box[k].left() + box[k].width() * 0.2, box[k].top() - 1.0),
                         QSizeF(box[k].width() * 0.4, 2.5));
        EXPECT_EQ(paper.ink(top), 0) << "count box " << k << " has a border on paper";
    }
    // The count of the first rank is printed like the others: no text cursor
    // stands taller than its digits.
    const auto inside = [&](int k) {
        // Drops 2 pixels on each side so that the box's edge is not measured as part of the
        // digits.
        return QRectF(frameAt + QPointF(box[k].topLeft()) + QPointF(2, 2), QSizeF(box[k].size()) - QSizeF(4, 4));
    };
    // Without this check two empty boxes would pass the comparison that follows. The extra pixel
    // there allows for digits falling differently on the raster.
    EXPECT_GT(paper.tallestColumn(inside(1)), 3) << "no digits found";
    EXPECT_LE(paper.tallestColumn(inside(0)), paper.tallestColumn(inside(1)) + 1) << "a text cursor is printed";
}

TEST(TopTenWindow, FailedPrintSaysSoAndGivesTheLayoutBack)
{
    StatsSession s;
    s.loadToday(day({1, 2}));
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        const QSize design = w.size();
        // The parent folder does not exist, so the PDF cannot be created and the print fails on
        // any machine.
        w.pdfOutput = QString::fromStdString((s.dir.root() / "no such folder" / "x.pdf").string());
        click(w.Command1());
        ASSERT_EQ(s.prompts.messages().size(), 1);
        EXPECT_TRUE(s.prompts.messages()[0].contains("排行沒有列印")) << s.prompts.messages()[0].toStdString();
        expectScreenLayout(w, design);
        EXPECT_TRUE(w.isVisible());
    });
}

TEST(TopTenWindow, WithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer; the test would print on it";
    StatsSession s;
    s.loadToday(day({1, 2}));
    s.inWindow<frmScore>(6, [&](frmScore& w) {
        const QSize design = w.size();
        // pdfOutput is left unset here, so the click takes the path to the default printer.
        click(w.Command1());
        ASSERT_EQ(s.prompts.messages().size(), 1);
        EXPECT_TRUE(s.prompts.messages()[0].contains("找不到預設的印表機"));
        expectScreenLayout(w, design);
    });
}

TEST(StatisticsWindows, QuestionTextsAreShownAsWritten)
{
    StatsSession s;
    DayRecords records = day({1, 5});
    records[1].text = QStringLiteral("信中的<b>粗體</b>字不見了");
    s.loadToday(records);
    auto asWritten = [&](const QLabel* l) {
        EXPECT_EQ(l->text(), records[1].text);
        // A QLabel in its default automatic format interprets text that looks like HTML. Either
        // the format is plain or the text must not be recognisable as markup; comparing text()
        // alone would miss this, as it returns the source string.
        EXPECT_TRUE(l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text())) << "read as markup";
    };
    // Question 2 has the higher count, 5 against 1, so its text stands in the first rank of both
    // windows.
    s.inWindow<frmScore>(6, [&](frmScore& w) { asWritten(w.labQues(0)); });
    s.inWindow<frm10Score>(8, [&](frm10Score& w) {
        // This window ranks day files from a list, so the day must be listed before cmdCul is
        // clicked.
        s.listDays(w, {"10-15-1999.sco"});
        click(w.cmdCul());
        asWritten(w.labQues(0));
    });
}
