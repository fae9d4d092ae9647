// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The spreadsheet layer on a real LibreOffice: what the exports rely on,
// checked on the files it writes, read back by the layer and by an
// independent reader. One office serves the whole program where it can.
#include "office_fixture.h"
#include "reports/lo_spreadsheet.h"
#include "support/small_disk.h"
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
    // A whole format in one call; a part the office cannot take keeps
    // none of the others from being set.
    app.range("E7:F7")->setFormat({2, 23, true});
    EXPECT_THROW(app.range("G7")->setFormat({57, 45, true}), SpreadsheetError);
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
    for (const char* a : {"E7", "F7"}) {
        EXPECT_EQ(s.cell(a).font, 2) << a;
        EXPECT_EQ(s.cell(a).fill, 23) << a;
        EXPECT_TRUE(s.cell(a).bold) << a;
    }
    EXPECT_EQ(s.cell("G7").fill, 45);
    EXPECT_TRUE(s.cell("G7").bold);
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
    EXPECT_THROW(app.sheetName(5), SpreadsheetError);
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

    // The stored file reaches the disk before it replaces the old one, and
    // the folder after the rename; a flush that fails is a failed save that
    // leaves the old file.
    std::vector<std::pair<NativeStep, QString>> steps;
    int failFlush = 0;
    watchOfficeFiles([&](NativeStep step, const fs::path& path) {
        steps.emplace_back(step, toQString(path.filename()));
        return step == NativeStep::FlushData ? failFlush : 0;
    });
    app.range("A1")->setValue(QStringLiteral("third"));
    app.saveWorkbookAs(1, file("log.xls"));
    std::vector<NativeStep> kinds;
    for (const auto& [step, name] : steps)
        if (step != NativeStep::Remove)
            kinds.push_back(step);
    EXPECT_EQ(kinds, (std::vector<NativeStep>{NativeStep::FlushData, NativeStep::Replace, NativeStep::FlushFolder}));
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(steps.front().second.startsWith(".log.xls.") && steps.front().second.endsWith(".saving"))
        << steps.front().second.toStdString();
    failFlush = EIO;
    app.range("A1")->setValue(QStringLiteral("fourth"));
    EXPECT_THROW(app.saveWorkbookAs(1, file("log.xls")), SpreadsheetError);
    watchOfficeFiles({});
    EXPECT_EQ(readXls(file("log.xls")).sheets.at(0).cell("A1").text, "third");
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

    // The whole start, the second attempt included, is given up at the
    // deadline of a call.
    silent.startTimeoutMs = 30000;
    qputenv("MORROWBY_OFFICE_DEADLINE_MS", "2000");
    timer.restart();
    EXPECT_THROW(startLibreOffice(silent), SpreadsheetError);
    qunsetenv("MORROWBY_OFFICE_DEADLINE_MS");
    EXPECT_LT(timer.elapsed(), 3500) << "two starts of 2 s each";
}

// A temporary folder where the office's profile cannot be written (full)
// is said at once, naming the folder, instead of an office that never
// answers.
TEST(Office, AFullTemporaryFolderIsSaidAtOnce)
{
    QTemporaryDir dir;
    test::SmallDisk disk;
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "needs to mount a tmpfs (root in a container)";
    disk.at = toPath(dir.path());
    QFile filler(dir.filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {}
    filler.close();
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    QElapsedTimer timer;
    timer.start();
    try {
        startLibreOffice();
        ADD_FAILURE() << "started with a full temporary folder";
    } catch (const SpreadsheetError& e) {
        EXPECT_TRUE(e.message().contains(dir.path()) && e.message().contains("TMPDIR")) << e.message().toStdString();
    }
    if (hadTmp)
        qputenv("TMPDIR", oldTmp);
    else
        qunsetenv("TMPDIR");
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
} // namespace morrowby
