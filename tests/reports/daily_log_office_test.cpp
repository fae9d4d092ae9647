// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The daily log export on a real LibreOffice and real files: the first run
// of an installation archives the supplied log, a log of three days grows to
// four, the same day again rewrites its sheet, and today's sheet in a full
// log is rewritten too. The exports share the test program's warm office
// (an office of their own each with MORROWBY_OFFICE_WARM=0).
#include "app/wiring.h"
#include "office_fixture.h"
#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"
#include "support/program_folder_fixture.h"
#include "support/test_data.h"
#include "tally/frmMain.h"
#include "xls_reader.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace morrowby {
namespace {

using test::readXls;

const QString QuestionText = QStringLiteral("如何設定第 %1 項？");

class DailyLogOffice : public ::testing::Test {
protected:
    void SetUp() override { MORROWBY_NEEDS_DISPLAY(); }

    fs::path log() const { return dir.report(DailyLogFileName); }

    // A log whose sheets carry the given names and a title each, sheet
    // `active` (from 1) in front, written by the office itself.
    void makeLog(const QStringList& names, int active = 1)
    {
        auto app = startLibreOffice();
        app->newWorkbook(int(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            app->worksheet(i + 1)->setName(names[i]);
            app->worksheet(i + 1)->range("B1")->setValue(QStringLiteral("Morrowby(") + names[i] + ")");
        }
        app->worksheet(active)->activate();
        app->saveWorkbookAs(1, log());
        app->quit();
    }
    // The office's lock files left in Report.
    QStringList lockFiles() const
    {
        return QDir(toQString(dir.root() / "Report"))
            .entryList({QStringLiteral(".~lock*")}, QDir::Files | QDir::Hidden | QDir::System);
    }
    DailyLogOutcome run(const QuestionTable& table, const QString& today)
    {
        return exportDailyLog(table, dir.folder(), today, prompts, test::exportOffice());
    }

    test::TempProgramFolder dir;
    ScriptedPrompts prompts;
};

TEST_F(DailyLogOffice, TheFirstRunArchivesTheSuppliedLogAndBeginsANewOne)
{
    for (const char* name : {"sample.xls", "列印資料.xls"})
        fs::copy_file(test::installationReport() / toPath(QString::fromUtf8(name)),
                      dir.root() / "Report" / toPath(QString::fromUtf8(name)));
    const QByteArray templ = test::readBytes(dir.report(LogTemplateFileName));
    const QStringList supplied = readXls(log()).names();
    ASSERT_EQ(supplied.size(), 10);

    auto table = test::tableOf({1, 2, 0, 3, 4, 0, 0, 5, 6, 0, 7, 8}, QuestionText);
    table.QuesText[4].clear(); // a question without a text is an empty cell
    const auto outcome = run(table, QStringLiteral("10-15-1999"));

    ASSERT_EQ(outcome.taken, DailyLogCase::Archive) << prompts.messages().join("\n").toStdString();
    EXPECT_EQ(prompts.messages(), (QStringList{DailyLogArchiveNotice, DoneMessage}));
    EXPECT_EQ(readXls(dir.root() / "Output" / "10-15-1999.xls").names(), supplied);
    EXPECT_EQ(test::readBytes(dir.report(LogTemplateFileName)), templ);

    const auto book = readXls(log());
    EXPECT_EQ(book.names(), QStringList{"10-15-1999"});
    const auto& s = book.sheets.at(0);
    EXPECT_EQ(s.cell("B1").text, "Morrowby(10-15-1999)");
    EXPECT_EQ(s.cell("B1").font, 2);
    EXPECT_EQ(s.cell("B1").fill, 23);
    EXPECT_TRUE(s.cell("B1").bold);
    for (const char* a : {"A2", "B2", "C2"}) {
        EXPECT_EQ(s.cell(a).font, 1) << a;
        EXPECT_EQ(s.cell(a).fill, 24) << a;
        EXPECT_TRUE(s.cell(a).bold) << a;
    }
    EXPECT_EQ(s.cell("A2").text, "題號");
    EXPECT_TRUE(s.cell("A14").isNumber) << "a question number is stored as a number";
    EXPECT_EQ(s.cell("A14").number, 12);
    EXPECT_EQ(s.cell("B14").text, "如何設定第 12 項？");
    EXPECT_EQ(s.cell("C14").number, 8);
    EXPECT_FALSE(s.cells.count("A15") || s.cells.count("C15"));
    EXPECT_EQ(s.cell("A16").text, "總計");
    EXPECT_TRUE(s.cell("C16").isNumber);
    EXPECT_EQ(s.cell("C16").number, 36);
    for (const char* a : {"A16", "C16"}) {
        EXPECT_EQ(s.cell(a).font, 2) << a;
        EXPECT_EQ(s.cell(a).fill, 23) << a;
    }
    EXPECT_EQ(s.cell("B16").fill, 23);
    EXPECT_FALSE(s.cell("B16").isText);
    for (const auto& [address, cell] : s.cells)
        EXPECT_EQ(cell.error, 0) << address.toStdString();
    EXPECT_FALSE(s.cell("B7").isText);
    EXPECT_EQ(lockFiles(), QStringList{});

    // Another full log put in place on the same day: the first archive
    // stays, the second takes the next free name, and the message names it.
    fs::remove(log());
    fs::copy_file(test::installationReport() / toPath(DailyLogFileName), log());
    prompts.asked.clear();
    ASSERT_EQ(run(table, QStringLiteral("10-15-1999")).taken, DailyLogCase::Archive);
    EXPECT_EQ(prompts.messages(),
              (QStringList{DailyLogArchiveNotice,
                           "Output 資料夾中已有 10-15-1999.xls，沒有取代它：原本的每日紀錄改存成 10-15-1999-2.xls。",
                           DoneMessage}));
    EXPECT_EQ(readXls(dir.root() / "Output" / "10-15-1999.xls").names(), supplied);
    EXPECT_EQ(readXls(dir.root() / "Output" / "10-15-1999-2.xls").names(), supplied);
}

// The log as an operator leaves it after looking at an older day in an
// office: saved with its last sheet in front. Today's sheet still goes
// before every other, and no other day's sheet is renamed or emptied.
TEST_F(DailyLogOffice, ThreeDaysGrowToFourAndTheSameDayIsRewritten)
{
    const QStringList days{"10-14-1999", "10-13-1999", "10-12-1999"};
    makeLog(days, 3);

    EXPECT_EQ(run(test::tableOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, QuestionText), "10-15-1999").taken,
              DailyLogCase::Add);
    auto book = readXls(log());
    EXPECT_EQ(book.names(), QStringList{"10-15-1999"} + days);
    EXPECT_EQ(book.selected(), 1);
    EXPECT_EQ(book.sheet("10-15-1999").cell("C16").number, 78);
    for (const QString& day : days)
        EXPECT_EQ(book.sheet(day).cell("B1").text, "Morrowby(" + day + ")") << day.toStdString();
    EXPECT_EQ(book.sheet("10-15-1999").cell("B1").text, "Morrowby(10-15-1999)");
    EXPECT_EQ(book.sheet("10-15-1999").cell("B1").fill, 23);
    EXPECT_EQ(lockFiles(), QStringList{});

    // Later the same day, with fewer questions: the old rows go.
    prompts.asked.clear();
    EXPECT_EQ(run(test::tableOf({0, 9, 0}, QuestionText), "10-15-1999").taken, DailyLogCase::Update);
    EXPECT_EQ(prompts.messages(), QStringList{DoneMessage});
    book = readXls(log());
    EXPECT_EQ(book.names(), QStringList{"10-15-1999"} + days);
    EXPECT_EQ(book.selected(), 1);
    const auto& s = book.sheet("10-15-1999");
    EXPECT_EQ(s.cell("C4").number, 9);
    EXPECT_EQ(s.cell("C3").number, 0);
    EXPECT_EQ(s.cell("A7").text, "總計");
    EXPECT_EQ(s.cell("C7").number, 9);
    EXPECT_EQ(s.cell("C7").fill, 23);
    for (const char* a : {"A8", "C12", "A16", "C16"})
        EXPECT_FALSE(s.cell(a).isText || s.cell(a).isNumber) << a;
    for (const QString& day : days)
        EXPECT_EQ(book.sheet(day).cell("B1").text, "Morrowby(" + day + ")") << day.toStdString();
}

TEST_F(DailyLogOffice, TodayInAFullLogIsRewrittenWithoutANewSheet)
{
    QStringList days{"10-15-1999"};
    for (int d = 1; d <= 9; ++d)
        days << QStringLiteral("10-%1-1999").arg(d, 2, 10, QLatin1Char('0'));
    makeLog(days);

    EXPECT_EQ(run(test::tableOf({4, 4}, QuestionText), "10-15-1999").taken, DailyLogCase::UpdateFull);
    const auto book = readXls(log());
    EXPECT_EQ(book.names(), days);
    EXPECT_EQ(book.sheet("10-15-1999").cell("C6").number, 8);
    EXPECT_FALSE(fs::exists(dir.root() / "Output" / "10-15-1999.xls"));
}

} // namespace
} // namespace morrowby

namespace morrowby {
namespace {

// The program as wired: "匯入Excel" in the tally window with the real office.
TEST_F(DailyLogOffice, Command7OfTheWiredWindowWritesTheLog)
{
    makeLog({"10-14-1999"});
    test::TestSession s;
    fs::copy_file(log(), s.dir.report(DailyLogFileName));
    s.context.office = libreOfficeFactory();
    frmMain window{s.context};
    wireWindows(window);
    s.dir.writeDayFile("sample.tx_", std::vector<double>(3, 0.0));
    window.mnuToday()->trigger();
    QTest::mouseClick(window.cmdAdd(2), Qt::LeftButton);
    QTest::mouseClick(window.Command(7), Qt::LeftButton);

    EXPECT_EQ(s.prompts.messages(), QStringList{DoneMessage});
    const auto book = readXls(s.dir.report(DailyLogFileName));
    EXPECT_EQ(book.names(), (QStringList{"10-15-1999", "10-14-1999"}));
    EXPECT_EQ(book.sheets.at(0).cell("C5").number, 1);
    EXPECT_EQ(book.sheets.at(0).cell("C7").number, 1);
}

} // namespace
} // namespace morrowby
