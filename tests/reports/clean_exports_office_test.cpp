// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the ranking and report exports leave on a real LibreOffice, read back
// with xlrd: no cell they write is an error value (a ranking before any
// computation, a report of five questions with a day that cannot be read),
// a workbook that cannot be opened ends the export with the open's reason,
// a missing template is named before anything is done, and no lock file of
// the office stays in Report.
#include "export_fixture.h"
#include "office_fixture.h"
#include "reports/lo_spreadsheet.h"
#include "reports/ranking_export.h"
#include "reports/report_export.h"
#include "xls_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

struct CleanExport : ::testing::Test {
    TempProgramFolder dir;
    ScriptedPrompts prompts;
    int starts = 0;
    ExportSetting setting{dir.folder(), prompts, [this] {
                              ++starts;
                              return startLibreOffice();
                          }};
    FakeRankingView ranking;
    FakeReportView report;

    void SetUp() override
    {
        MORROWBY_NEEDS_DISPLAY();
        for (const char* name : {"Score.xls", "累積排行.xls", "score1.xls", "格式一.xls"})
            fs::copy_file(installationReport() / toPath(QString::fromUtf8(name)), dir.report(QString::fromUtf8(name)));
        ranking.archiveFolder = dir.folder().score();
        report.archiveFolder = dir.folder().score1();
    }
    QStringList lockFiles() const
    {
        return QDir(toQString(dir.root() / "Report"))
            .entryList({QStringLiteral(".~lock*")}, QDir::Files | QDir::Hidden | QDir::System);
    }
    // The text of the workbook as the office prints it (converted to PDF,
    // read by poppler's pdftotext).
    QString printedText(const fs::path& workbook) const
    {
        QTemporaryDir out;
        QProcess office;
        office.setProcessChannelMode(QProcess::MergedChannels);
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=")
                          + QUrl::fromLocalFile(out.filePath(QStringLiteral("profile"))).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), out.path(), toQString(workbook)});
        office.waitForFinished(120000);
        const QString pdf = out.filePath(QFileInfo(toQString(workbook)).completeBaseName() + QStringLiteral(".pdf"));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // Every cell of every sheet that holds an error value.
    static QStringList errorCells(const XlsBook& book)
    {
        QStringList found;
        for (const auto& sheet : book.sheets)
            for (const auto& [address, cell] : sheet.cells)
                if (cell.error != 0)
                    found << sheet.name + u'!' + address;
        return found;
    }
};

} // namespace

TEST_F(CleanExport, EmptyMeansEmptyInTheRankingAndTheReport)
{
    // The ranking before 開始計算: captions only, no texts, no counts.
    rankingOldSheet(ranking, setting);
    ASSERT_EQ(prompts.messages().value(0), DoneMessage) << prompts.messages().join(u'\n').toStdString();
    const XlsBook rankingBook = readXls(dir.report(RankingWorkbook));
    EXPECT_EQ(errorCells(rankingBook), QStringList{});
    for (int row = 3; row <= 12; ++row) {
        for (const char column : {'B', 'C'}) {
            const XlsCell cell = rankingBook.sheets[0].cell(QString(QChar(column)) + QString::number(row));
            EXPECT_FALSE(cell.isText || cell.isNumber) << column << row;
        }
    }

    // The report before 開始計算, five questions, the second day missing.
    dir.writeDayFile("10-14-1999.sco", {1, 2, 3, 4, 5});
    report.days = {"10-14-1999.sco", "10-15-1999.sco"};
    prompts.asked.clear();
    reportOldSheet(report, setting, 5);
    ASSERT_EQ(prompts.messages().value(prompts.messages().size() - 1), DoneMessage)
        << prompts.messages().join(u'\n').toStdString();
    const XlsBook reportBook = readXls(dir.report(ReportWorkbook));
    EXPECT_EQ(errorCells(reportBook), QStringList{});
    const XlsSheet& s = reportBook.sheets.at(0);
    for (int row = 3; row <= 7; ++row)
        EXPECT_FALSE(s.cell(QStringLiteral("A%1").arg(row)).isText) << row;
    EXPECT_EQ(s.cell("B9").number, 15);
    EXPECT_EQ(s.cell("C2").text, "10-15-1999");
    EXPECT_FALSE(s.cell("C9").isNumber) << "a day that cannot be read has no total";
    EXPECT_EQ(lockFiles(), QStringList{});
    EXPECT_EQ(starts, 2);
}

TEST_F(CleanExport, AWorkbookThatCannotBeOpenedEndsTheExportWithItsReason)
{
    // A file that is no workbook (the start of a zip archive, as an
    // OpenDocument file has) under the workbook's name.
    dir.writeBytes("Report/格式一.xls", QByteArray("PK\x03\x04 not a workbook"));
    const QByteArray before = readBytes(dir.report(ReportWorkbook));
    reportNewSheet(report, setting, 5);
    ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join(u'\n').toStdString();
    EXPECT_TRUE(prompts.messages()[0].startsWith("無法開啟活頁簿")) << prompts.messages()[0].toStdString();
    EXPECT_TRUE(prompts.messages()[0].contains("不是可以讀取的 Excel 活頁簿")) << prompts.messages()[0].toStdString();
    EXPECT_EQ(readBytes(dir.report(ReportWorkbook)), before);
    EXPECT_EQ(lockFiles(), QStringList{});

    // A missing template is named before anything is archived or started.
    fs::remove(dir.report(ReportTemplate));
    fs::remove(dir.report(RankingStarter));
    prompts.asked.clear();
    reportNewBook(report, setting, 5);
    rankingNewBook(ranking, setting);
    EXPECT_EQ(prompts.messages(),
              (QStringList{"找不到範本 " + toQString(dir.report(ReportTemplate)) + "，這次沒有寫入任何資料。",
                           "找不到範本 " + toQString(dir.report(RankingStarter)) + "，這次沒有寫入任何資料。"}));
    EXPECT_EQ(xlsFilesIn(dir.folder().score1()), 0);
    EXPECT_EQ(xlsFilesIn(dir.folder().score()), 0);
    EXPECT_EQ(starts, 1);
}

// The question columns and titles fit their texts on a new sheet, and the
// charts are named by the days they show, as read back from the files.
TEST_F(CleanExport, QuestionColumnsFitAndChartsNameTheirDays)
{
    const QString longText = QStringLiteral("如何在手機上設定電子郵件帳號並同步行事曆與聯絡人");
    for (int k = 0; k < 10; ++k) {
        ranking.texts[k] = longText + QString::number(k);
        ranking.counts[k] = QString::number(20 - k);
    }
    ranking.days = {"10-15-1999.sco", "10-13-1999.sco", "10-14-1999.sco"};
    rankingNewSheet(ranking, setting);
    for (const QString& day : ranking.days)
        dir.writeDayFile(day, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    for (int q = 0; q < 12; ++q)
        report.texts[std::size_t(q)] = longText + QString::number(q);
    report.days = ranking.days;
    reportNewSheet(report, setting, 12);
    ASSERT_EQ(prompts.messages(), QStringList(2, DoneMessage)) << prompts.messages().join(u'\n').toStdString();

    // 25 characters of the office's Chinese font are far wider than 25
    // digits; a sheet's default column holds about 8 to 11.
    const XlsBook rankingBook = readXls(dir.report(RankingWorkbook));
    EXPECT_GE(rankingBook.sheets.at(0).widths.at("B"), 35.0);
    const XlsBook reportBook = readXls(dir.report(ReportWorkbook));
    EXPECT_GE(reportBook.sheets.at(0).widths.at("A"), 35.0);

    // Printed, every ranked text stands in its cell and beside its bar (the
    // office left out every second label).
    const QString printed = printedText(dir.report(RankingWorkbook));
    EXPECT_GE(printed.count(QStringLiteral("聯絡人")), 20) << printed.toStdString();

    auto app = startLibreOffice();
    app->openWorkbook(dir.report(RankingWorkbook));
    auto charts = app->worksheet(1)->chartContents();
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0].title, "累積排行 10-13-1999 至 10-15-1999");
    app->closeAll();
    // The report of twelve questions draws the ten with the highest totals
    // over its days (in the sheet's order once read back from the file).
    app->openWorkbook(dir.report(ReportWorkbook));
    charts = app->worksheet(1)->chartContents();
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0].title, "問題報表 10-13-1999 至 10-15-1999");
    QStringList top;
    for (int q = 2; q < 12; ++q)
        top << report.texts[std::size_t(q)];
    QStringList drawn = charts[0].series;
    drawn.sort();
    top.sort();
    EXPECT_EQ(drawn, top);
    app->quit();
}
