// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CSV as a spreadsheet program takes it: opened by LibreOffice's own CSV
// import (formulas evaluated, as when an operator opens the file) and read
// back with xlrd. No question text runs as a formula; numbers stay numbers.
#include "stats/counts_csv.h"
#include "xls_reader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace morrowby;
using namespace morrowby::test;

namespace {

QString soffice()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    return found.isEmpty() ? QStringLiteral("/usr/lib/libreoffice/program/soffice") : found;
}

// The file converted by the office's CSV import (comma, quote, UTF-8,
// from line 1, formulas evaluated) into an .xls beside it.
fs::path importedByTheOffice(const QTemporaryDir& dir, const fs::path& csv)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice(),
            {QStringLiteral("-env:UserInstallation=")
                 + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xls"),
             QStringLiteral("--infilter=CSV:44,34,76,1,,0,false,true,false,false,false,-1,true"),
             QStringLiteral("--outdir"), dir.path(), toQString(csv)});
    EXPECT_TRUE(p.waitForFinished(120000)) << p.readAll().toStdString();
    fs::path xls = csv;
    return xls.replace_extension(".xls");
}

} // namespace

TEST(CountsCsvOffice, NoTextRunsAsAFormulaAndNumbersStayNumbers)
{
    const QChar fffd = QChar::ReplacementCharacter;
    const struct {
        QString text, opened; // as written, as the office shows it
    } cases[] = {
        {QStringLiteral("=1+2"), QStringLiteral("'=1+2")},
        {QStringLiteral("=10*10"), QStringLiteral("'=10*10")},
        {QStringLiteral("=HYPERLINK(\"http://example.com\",\"按這裡\")"),
         QStringLiteral("'=HYPERLINK(\"http://example.com\",\"按這裡\")")},
        {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("'=cmd|' /C calc'!A0")},
        {QStringLiteral("+5"), QStringLiteral("'+5")},
        {QStringLiteral("-5"), QStringLiteral("'-5")},
        {QStringLiteral("@SUM(1;2)"), QStringLiteral("'@SUM(1;2)")},
        {QStringLiteral("\t=1+2"), QStringLiteral("'\t=1+2")},
        {QStringLiteral("\r=1+2"), QStringLiteral("'") + fffd + QStringLiteral("=1+2")},
        {QStringLiteral("響鈴\a與\x1b跳脫"),
         QStringLiteral("響鈴") + fffd + QStringLiteral("與") + fffd + QStringLiteral("跳脫")},
        {QStringLiteral("a,\"b\"=1"), QStringLiteral("a,\"b\"=1")},
        {QStringLiteral("如何退訂電子報"), QStringLiteral("如何退訂電子報")},
    };
    std::vector<CsvDay> days{{QStringLiteral("2026-12-24"), {}}};
    int count = -3;
    for (const auto& c : cases)
        days[0].records.push_back(
            DayRecord{QString::number(days[0].records.size() + 1), true, c.text, double(count++)});
    QTemporaryDir dir;
    const fs::path csv = toPath(dir.filePath(QStringLiteral("days.csv")));
    QFile file(toQString(csv));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(countsCsv(days));
    file.close();

    const XlsSheet sheet = readXls(importedByTheOffice(dir, csv)).sheets.at(0);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString row = QString::number(i + 2);
        const XlsCell text = sheet.cell(u'C' + row);
        EXPECT_TRUE(text.isText && text.error == 0) << i << " ran as a formula: " << text.number;
        EXPECT_EQ(text.text, cases[i].opened) << i;
        EXPECT_TRUE(sheet.cell(u'B' + row).isNumber) << i;
        EXPECT_EQ(sheet.cell(u'D' + row).number, double(i - 3)) << i;
        EXPECT_TRUE(sheet.cell(u'D' + row).isNumber) << i;
    }
}
