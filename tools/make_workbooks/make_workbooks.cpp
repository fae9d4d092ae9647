// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the workbooks that come with an installation into a Report folder:
//   make_workbooks <folder>
// They are made through the spreadsheet layer, so they are the office's own
// Excel 97 files; run under a display (xvfb-run -a make_workbooks ...).
#include "reports/daily_log_export.h"
#include "reports/lo_spreadsheet.h"

#include <QCoreApplication>
#include <cstdio>
#include <utility>
#include <vector>

using namespace morrowby;

namespace {

struct Book {
    QString file;
    QStringList sheets;                             // the first one is active
    std::vector<std::pair<QString, double>> widths; // on every sheet
};

void write(Application& app, const fs::path& folder, const Book& book)
{
    app.newWorkbook(int(book.sheets.size()));
    for (int i = 0; i < book.sheets.size(); ++i) {
        auto sheet = app.worksheet(i + 1);
        sheet->setName(book.sheets[i]);
        for (const auto& [column, width] : book.widths)
            sheet->setColumnWidth(column, width);
    }
    app.worksheet(1)->activate();
    app.saveWorkbookAs(app.workbookCount(), folder / toPath(book.file));
    app.closeAll();
}

QStringList numbered(const QString& prefix, int n)
{
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << prefix + QString::number(i);
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_workbooks <Report folder>\n");
        return 2;
    }
    const fs::path folder = toPath(QString::fromLocal8Bit(argv[1]));

    // The day sheets: number, question text, count.
    const std::vector<std::pair<QString, double>> daySheet{{"A", 6}, {"B", 60}, {"C", 8}};
    // The ranking: rank caption, question text, count.
    const std::vector<std::pair<QString, double>> ranking{{"A", 8}, {"B", 60}, {"C", 8}};
    // The report: question texts down column A, one day per column after it.
    std::vector<std::pair<QString, double>> report{{"A", 60}};
    for (char c = 'B'; c <= 'Z'; ++c)
        report.emplace_back(QString(QChar(c)), 11);

    const std::vector<Book> books{
        {LogTemplateFileName, {LogTemplateSheet}, daySheet},
        // Ten sheets: the first export of an installation begins a new log.
        {DailyLogFileName, numbered(QStringLiteral("sheet"), DaysPerLog), daySheet},
        {QStringLiteral("Score.xls"), {QStringLiteral("Sheet1")}, ranking},
        {QStringLiteral("累積排行.xls"), {QStringLiteral("Sheet1")}, ranking},
        {QStringLiteral("score1.xls"), {QStringLiteral("Sheet1")}, report},
        {QStringLiteral("格式一.xls"), {QStringLiteral("Sheet1")}, report},
    };
    try {
        auto app = startLibreOffice();
        for (const auto& book : books) {
            write(*app, folder, book);
            std::printf("%s\n", qPrintable(book.file));
        }
        app->quit();
    } catch (const SpreadsheetError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
