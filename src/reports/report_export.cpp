// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reports/report_export.h"

#include "reports/table_charts.h"
#include "core/day_records_reader.h"
#include "core/listed_day.h"

#include <algorithm>

namespace morrowby {

namespace {

// Carries a report export from the writing check to the closing messages. The entries at the end
// pick a source file and a Sheet mode; exportReport then starts the office, opens that file,
// prepares the sheet, has writeReportBody fill it, adds the chart and saves. The sheet must be
// added or emptied before the body is written, because writeReportBody works on whichever sheet is
// active. Counts come from the view's summed days when it has them, otherwise from the file of
// each selected day. Whatever file was opened, the result is saved as ReportWorkbook.
enum class Sheet { Added, Emptied, AsOpened };

// A listed name is a file of the report folder, by the rule the ranking
// reads it with; a refused name is told like a file that cannot be opened.
// Gives the number of records read (those before a fault).
int readListedDay(DayRecordsReader& reader, const ProgramFolder& folder, const QString& name, int questions,
                  Failure& problem)
{
    const auto path = listedDayPath(folder, name);
    if (!path) {
        problem = Error{path.error()};
        return 0;
    }
    problem = reader.read(*path, questions);
    // Capped so that a day never yields more rows than the report has questions: 50 questions and
    // 30 records give 30, and 50 questions and 80 records give 50.
    return std::min(questions, reader.size());
}

void exportReport(ReportView& view, const ExportSetting& setting, int questions, const fs::path& source, Sheet sheet,
                  const QString& alreadyDone = {})
{
    // The file checked is the one saved to at the end, not `source`, which differs from it when
    // the export begins from the template.
    if (!mayWrite(setting, setting.folder.reportFile(ReportWorkbook)))
        return;
    auto app = startOffice(setting, alreadyDone);
    if (!app)
        return;
    view.Progress();
    tryStep([&] { app->setVisible(true); });
    if (view.chosenFormat() != 0) {
        // Released without opening a workbook; a private office ends with it.
        setting.prompts.message(WrongFormatMessage);
        return;
    }
    if (!openExportWorkbook(*app, setting, source, alreadyDone))
        return;
    // AsOpened matches neither branch and leaves the sheet as it is. Column Z is the last of the
    // 25 day columns, which begin at B.
    if (sheet == Sheet::Added)
        tryStep([&] { app->addWorksheet(); });
    else if (sheet == Sheet::Emptied)
        putCell(*app, QStringLiteral("A1:Z50"), QString());
    std::vector<double> questionTotals;
    const QStringList problems = writeReportBody(*app, view, setting.folder, questions, &questionTotals);
    const auto summed = view.summedDays();
    tryStep([&] { app->activeSheet()->fitColumnWidth(QStringLiteral("A")); });
    // The chart needs the same days as the table, so the names of the summed days replace the
    // selection here just as they do in writeReportBody.
    QStringList chartDays = view.selectedDays();
    if (summed) {
        chartDays.clear();
        for (const ReportDay& day : *summed)
            chartDays << day.name;
    }
    if (const auto chart = reportChart(questions, chartDays, questionTotals))
        tryStep([&] { app->activeSheet()->putChart(*chart); });
    const bool saved = saveExport(*app, setting, setting.folder.reportFile(ReportWorkbook));
    // Told whether or not the save succeeded, since the gaps concern the day files and not the
    // workbook.
    if (!problems.isEmpty())
        setting.prompts.message(unreadDayFilesMessage(problems));
    if (saved)
        setting.prompts.message(DoneMessage);
    tryStep([&] { app->quit(); });
}

} // namespace

QStringList writeReportBody(Application& app, const ReportView& view, const ProgramFolder& folder, int questions,
                            std::vector<double>* questionTotals)
{
    // Bounds every later index and row: a negative number of questions becomes 0, and none beyond
    // TableCapacity is looked up in the texts.
    const int n = std::clamp(questions, 0, int(TableCapacity));
    const auto& texts = view.FmtText();
    CellRows textRows;
    for (int q = 0; q < n; ++q)
        textRows.push_back({texts[std::size_t(q)]});
    putRows(app, 3, 1, textRows);
    // With 10 questions the texts fill rows 3 to 12, row 13 is not written, and the label and
    // totals stand in row 14.
    putCell(app, QStringLiteral("A%1").arg(n + 4), QStringLiteral("總計"));

    const std::vector<ReportDay>* summed = view.summedDays();
    QStringList days = view.selectedDays().mid(0, ReportMaxDays);
    if (summed) {
        days.clear();
        for (std::size_t d = 0; d < summed->size() && d < std::size_t(ReportMaxDays); ++d)
            days << (*summed)[d].name;
    }
    CellRows dateRow(1);
    // A name longer than ten characters is cut for its heading only; the whole name is still used
    // to find the file and to report a problem.
    for (const QString& day : days)
        dateRow[0].push_back(day.left(10));
    putRows(app, 2, 2, dateRow);

    // Each day's counts as a column; a day that could not be read whole
    // leaves the cells it lacks as they were.
    QStringList problems;
    std::vector<CellRows> columns;
    // Takes one entry per day, blank ones included, so that each total stays under its own day.
    CellRows totals(1);
    bool allWhole = true;
    DayRecordsReader reader;
    for (qsizetype d = 0; d < days.size(); ++d) {
        const QString& name = days[d];
        Failure problem;
        const auto* sums = summed ? &(*summed)[std::size_t(d)].counts : nullptr;
        const int read = sums ? std::min(n, int(sums->size())) : readListedDay(reader, folder, name, n, problem);
        long long total = 0;
        bool totalFits = true;
        CellRows column;
        for (int q = 0; q < read; ++q) {
            const long long count = sums ? (*sums)[std::size_t(q)] : wholeCount(reader.count(q));
            column.push_back({double(count)});
            if (questionTotals) {
                // Sized at the first count read, new entries starting at 0, so the vector stays
                // empty when no day gives a count. Later days add to what is there, so the caller
                // passes it in empty.
                questionTotals->resize(std::size_t(n));
                (*questionTotals)[std::size_t(q)] += double(count);
            }
            // Once a sum has failed to fit, the short circuit stops further adding, but the counts
            // themselves still go into the column.
            totalFits = totalFits && addCount(total, count);
        }
        columns.push_back(std::move(column));
        // A day that could not be read at all has no total, as it has no
        // counts: a 0 would read as a day without mail.
        if (totalFits && (read > 0 || n == 0))
            totals[0].push_back(double(total));
        else
            totals[0].push_back(std::monostate{});
        // With 10 questions and 4 records, the four counts and their total are written and the day
        // is listed as a problem. A total that does not fit leaves allWhole true, as no count is
        // missing.
        if (read < n) {
            allWhole = false;
            problems << QStringLiteral("%1：%2").arg(
                name, problem ? problem->message : QStringLiteral("只有 %1 筆資料").arg(read));
        } else if (!totalFits) {
            problems << QStringLiteral("%1：總計超出可計算的範圍").arg(name);
        }
    }
    // When every column has n counts they are turned into rows and written as one block; the
    // [q][0] lookup relies on that full length.
    if (allWhole && n > 0 && !days.isEmpty()) {
        CellRows body(static_cast<std::size_t>(n));
        for (const auto& column : columns)
            for (int q = 0; q < n; ++q)
                body[std::size_t(q)].push_back(column[std::size_t(q)][0]);
        putRows(app, 3, 2, body);
    } else {
        // Columns of unequal length cannot form one block, so each is written by itself: day 0
        // into column 2 (B), day 1 into column 3 (C).
        for (std::size_t d = 0; d < columns.size(); ++d)
            putRows(app, 3, int(d) + 2, columns[d]);
    }
    putRows(app, n + 4, 2, totals);

    putCell(app, QStringLiteral("A1"), QStringLiteral("Morrowby"));
    return problems;
}

QString unreadDayFilesMessage(const QStringList& problems)
{
    if (problems.isEmpty())
        return QString();
    return QStringLiteral("下列日報檔無法完整讀取，報表裡這些日子缺少的次數留白，也沒有算進總計：\n")
        + problems.join(u'\n');
}

void reportNewSheet(ReportView& view, const ExportSetting& setting, int questions)
{
    if (!workbookPresent(setting, setting.folder.reportFile(ReportWorkbook)))
        return;
    exportReport(view, setting, questions, setting.folder.reportFile(ReportWorkbook), Sheet::Added);
}

void reportOldSheet(ReportView& view, const ExportSetting& setting, int questions)
{
    if (!workbookPresent(setting, setting.folder.reportFile(ReportWorkbook)))
        return;
    exportReport(view, setting, questions, setting.folder.reportFile(ReportWorkbook), Sheet::Emptied);
}

void reportNewBook(ReportView& view, const ExportSetting& setting, int questions)
{
    beginNewBook(view, setting, setting.folder.reportFile(ReportWorkbook), ReportTemplate, setting.folder.score1(),
                 [&](const QString& alreadyDone) {
                     exportReport(view, setting, questions, setting.folder.reportFile(ReportTemplate), Sheet::AsOpened,
                                  alreadyDone);
                 });
}

} // namespace morrowby
