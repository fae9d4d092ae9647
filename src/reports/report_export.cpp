#include "report_export.h"

#include "reports/table_charts.h"
#include "core/day_file.h"
#include "core/listed_day.h"

#include <algorithm>

namespace morrowby {

namespace {

enum class Sheet { Added, Emptied, AsOpened };

QString cell(int day, int row) { return QChar(u'A' + day) + QString::number(row); }

// A listed name is a file of the report folder, by the rule the ranking
// reads it with; a refused name is told like a file that cannot be opened.
DayFileContent readListedDay(const ProgramFolder& folder, const QString& name, int questions)
{
    const auto path = listedDayPath(folder, name);
    if (!path)
        return {{}, Error{path.error()}};
    return readDayRecords(*path, questions);
}

void exportReport(ReportView& view, const ExportSetting& setting, int questions, const fs::path& source, Sheet sheet,
                  const QString& alreadyDone = {})
{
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
    tryStep([&] { app->openWorkbook(source); });
    if (sheet == Sheet::Added)
        tryStep([&] { app->addWorksheet(); });
    else if (sheet == Sheet::Emptied)
        putCell(*app, QStringLiteral("A1:Z50"), QString());
    const QStringList problems = writeReportBody(*app, view, setting.folder, questions);
    if (const auto chart = reportChart(questions, int(view.selectedDays().size())))
        tryStep([&] { app->activeSheet()->putChart(*chart); });
    const bool saved = saveExport(*app, setting, setting.folder.reportFile(ReportWorkbook));
    if (!problems.isEmpty())
        setting.prompts.message(unreadDayFilesMessage(problems));
    if (saved)
        setting.prompts.message(DoneMessage);
    tryStep([&] { app->quit(); });
}

} // namespace

QStringList writeReportBody(Application& app, const ReportView& view, const ProgramFolder& folder, int questions)
{
    const int n = std::clamp(questions, 0, int(TableCapacity));
    const auto& texts = view.FmtText();
    for (int q = 0; q < n; ++q)
        putCell(app, QStringLiteral("A%1").arg(q + 3), texts[std::size_t(q)]);
    putCell(app, QStringLiteral("A%1").arg(n + 4), QStringLiteral("總計"));

    const QStringList days = view.selectedDays().mid(0, ReportMaxDays);
    for (int d = 1; d <= days.size(); ++d)
        putCell(app, cell(d, 2), days[d - 1].left(10));

    QStringList problems;
    for (int d = 1; d <= days.size(); ++d) {
        const DayFileContent day = readListedDay(folder, days[d - 1], n);
        long long total = 0;
        const int read = std::min(n, int(day.records.size()));
        for (int q = 0; q < read; ++q) {
            const long long count = wholeCount(day.records[std::size_t(q)].count);
            putCell(app, cell(d, q + 3), double(count));
            total += count;
        }
        putCell(app, cell(d, n + 4), double(total));
        if (read < n)
            problems << QStringLiteral("%1：%2").arg(days[d - 1],
                                                     day.problem ? day.problem->message
                                                                 : QStringLiteral("只有 %1 筆資料").arg(read));
    }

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
    exportReport(view, setting, questions, setting.folder.reportFile(ReportWorkbook), Sheet::Added);
}

void reportOldSheet(ReportView& view, const ExportSetting& setting, int questions)
{
    exportReport(view, setting, questions, setting.folder.reportFile(ReportWorkbook), Sheet::Emptied);
}

void reportNewBook(ReportView& view, const ExportSetting& setting, int questions)
{
    const auto copy = archiveWorkbook(setting, setting.folder.reportFile(ReportWorkbook), setting.folder.score1(),
                                      view.archiveCount());
    if (!copy)
        return;
    view.refreshArchive();
    exportReport(view, setting, questions, setting.folder.reportFile(ReportTemplate), Sheet::AsOpened,
                 archivedNote(*copy));
}

} // namespace morrowby
