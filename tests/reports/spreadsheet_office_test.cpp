// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The spreadsheet layer on a real LibreOffice: what the exports rely on,
// checked on the files it writes, read back by the layer and by an
// independent reader. One office serves the whole program where it can.
#include "office_fixture.h"
#include "reports/lo_spreadsheet.h"
#include "xls_reader.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>

namespace morrowby {
namespace {

using test::readXls;

using OfficeLayer = test::SharedOffice;

TEST_F(OfficeLayer, TextsStayTextsAndNumbersNumbers)
{
    Application& app = *office;
    app.newWorkbook(1);
    const QString chinese = QStringLiteral("如何設定郵件伺服器？（第二版）");
    app.range("A1")->setValue(chinese);
    app.range("A2")->setValue(QStringLiteral("=1+1"));
    app.range("A3")->setValue(42.5);
    app.range("A4")->setValue(QStringLiteral("7"));
    app.range("B1:C2")->setValue(QStringLiteral("x"));
    app.range("B2")->setValue(QString());
    // A block in one call takes the same values.
    app.range("D1:E3")->setValues(
        {{chinese, 42.5}, {QStringLiteral("=1+1"), QStringLiteral("7")}, {CellValue{}, QString()}});
    EXPECT_THROW(app.range("D1:E3")->setValues({{1.0, 2.0}}), SpreadsheetError) << "a block of the wrong size";
    EXPECT_EQ(app.range("A1")->value(), CellValue{chinese});
    EXPECT_EQ(app.range("A2")->value(), CellValue{QStringLiteral("=1+1")});
    EXPECT_EQ(app.range("A3")->value(), CellValue{42.5});
    EXPECT_EQ(app.range("B2")->value(), CellValue{});
    app.saveWorkbookAs(1, file("文字.xls"));

    const auto book = readXls(file("文字.xls"));
    const auto& s = book.sheets.at(0);
    EXPECT_EQ(s.cell("A1").text, chinese);
    EXPECT_TRUE(s.cell("A2").isText);
    EXPECT_EQ(s.cell("A2").text, "=1+1");
    EXPECT_TRUE(s.cell("A3").isNumber);
    EXPECT_EQ(s.cell("A3").number, 42.5);
    EXPECT_TRUE(s.cell("A4").isText); // "7" as given: a text, not a number
    EXPECT_EQ(s.cell("C2").text, "x");
    EXPECT_FALSE(s.cell("B2").isText);
    EXPECT_EQ(s.cell("D1").text, chinese);
    EXPECT_TRUE(s.cell("E1").isNumber);
    EXPECT_EQ(s.cell("E1").number, 42.5);
    EXPECT_TRUE(s.cell("D2").isText);
    EXPECT_EQ(s.cell("D2").text, "=1+1");
    EXPECT_TRUE(s.cell("E2").isText);
    EXPECT_EQ(s.cell("E2").text, "7");
    EXPECT_FALSE(s.cell("D3").isText || s.cell("D3").isNumber);
    EXPECT_FALSE(s.cell("E3").isText || s.cell("E3").isNumber);
}

TEST_F(OfficeLayer, ColourIndexesAndBoldReachTheFile)
{
    Application& app = *office;
    app.newWorkbook(1);
    app.range("B1")->setValue(QStringLiteral("標題"));
    app.range("B1")->setFontColorIndex(2);
    app.range("B1")->setInteriorColorIndex(23);
    app.range("B1")->setBold(true);
    app.range("A2:C2")->setFontColorIndex(1);
    app.range("A2:C2")->setInteriorColorIndex(24);
    app.range("D5")->setInteriorColorIndex(45);
    EXPECT_THROW(app.range("A1")->setFontColorIndex(57), SpreadsheetError);
    app.saveWorkbookAs(1, file("colours.xls"));

    const auto s = readXls(file("colours.xls")).sheets.at(0);
    EXPECT_EQ(s.cell("B1").font, 2);
    EXPECT_EQ(s.cell("B1").fill, 23);
    EXPECT_TRUE(s.cell("B1").bold);
    for (const char* a : {"A2", "B2", "C2"}) {
        EXPECT_EQ(s.cell(a).font, 1) << a;
        EXPECT_EQ(s.cell(a).fill, 24) << a;
        EXPECT_FALSE(s.cell(a).bold) << a;
    }
    EXPECT_EQ(s.cell("D5").fill, 45);
}

TEST_F(OfficeLayer, TheActiveSheetSurvivesASaveAndAReload)
{
    Application& app = *office;
    app.newWorkbook(3);
    app.worksheet(QStringLiteral("sheet2"))->activate(); // names compare without case
    app.saveWorkbookAs(1, file("active.xls"));
    EXPECT_EQ(readXls(file("active.xls")).selected(), 2);

    app.closeAll();
    app.openWorkbook(file("active.xls"));
    EXPECT_EQ(app.activeSheet()->name(), "Sheet2");
    // A new sheet goes before the active one and becomes active.
    app.addWorksheet()->setName(QStringLiteral("10-15-1999"));
    EXPECT_EQ(app.sheetCount(), 4);
    EXPECT_EQ(app.sheetName(2), "10-15-1999");
    EXPECT_EQ(app.activeSheet()->name(), "10-15-1999");
    app.range("A1")->setValue(QStringLiteral("new"));
    app.worksheet(1)->activate();
    app.saveWorkbookAs(1, file("active.xls"));

    const auto book = readXls(file("active.xls"));
    EXPECT_EQ(book.names(), (QStringList{"Sheet1", "10-15-1999", "Sheet2", "Sheet3"}));
    EXPECT_EQ(book.selected(), 1);
    EXPECT_EQ(book.sheet("10-15-1999").cell("A1").text, "new");
}

TEST_F(OfficeLayer, SavesReplaceWholeFilesOnly)
{
    Application& app = *office;
    app.newWorkbook(1);
    app.range("A1")->setValue(QStringLiteral("first"));
    app.saveWorkbookAs(1, file("log.xls"));
    app.range("A1")->setValue(QStringLiteral("second"));
    app.saveWorkbookAs(1, file("log.xls"));
    EXPECT_EQ(readXls(file("log.xls")).sheets.at(0).cell("A1").text, "second");
    // Nothing but the workbook is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.xls"});

    EXPECT_THROW(app.saveWorkbookAs(1, file("missing/log.xls")), SpreadsheetError);
    EXPECT_THROW(app.saveWorkbookAs(2, file("log2.xls")), SpreadsheetError);
    EXPECT_THROW(app.openWorkbook(file("none.xls")), SpreadsheetError);
    EXPECT_THROW(app.worksheet(QStringLiteral("no such sheet")), SpreadsheetError);
    EXPECT_EQ(app.workbookCount(), 1);
}

TEST(Office, ADeadOfficeRaisesTheLayersError)
{
    MORROWBY_NEEDS_DISPLAY();
    auto app = startLibreOffice();
    app->newWorkbook(1);
    const qint64 pid = libreOfficeProcessId(*app);
    ASSERT_GT(pid, 0);
    ::kill(-pid_t(pid), SIGKILL);
    QThread::msleep(300);
    EXPECT_THROW(app->range("A1")->setValue(QStringLiteral("x")), SpreadsheetError);
    EXPECT_THROW(app->sheetCount(), SpreadsheetError);
    app->quit(); // does not hang on the dead office
    EXPECT_THROW(app->sheetCount(), SpreadsheetError);
}

TEST(Office, TheFactorySaysWhenNoOfficeIsThereOrItDoesNotAnswer)
{
    LibreOfficeOptions missing;
    missing.soffice = QStringLiteral("/nonexistent/soffice");
    try {
        startLibreOffice(missing);
        FAIL() << "started without an office";
    } catch (const SpreadsheetError& e) {
        EXPECT_TRUE(e.message().contains("LibreOffice")) << e.message().toStdString();
    }

    // A program that starts but never opens the pipe.
    QTemporaryDir dir;
    const QString mute = dir.filePath("soffice");
    QFile script(mute);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LibreOfficeOptions silent;
    silent.soffice = mute;
    silent.startTimeoutMs = 1500;
    QElapsedTimer timer;
    timer.start();
    try {
        startLibreOffice(silent);
        FAIL() << "connected to nothing";
    } catch (const SpreadsheetError& e) {
        EXPECT_TRUE(e.message().contains("沒有回應")) << e.message().toStdString();
    }
    EXPECT_LT(timer.elapsed(), 15000);
}

} // namespace
} // namespace morrowby
