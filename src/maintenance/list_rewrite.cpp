#include "list_rewrite.h"

#include "core/atomic_file.h"

#include <QDir>

namespace morrowby {

namespace {

std::vector<QString> listReport(const ProgramFolder& folder, const QStringList& patterns)
{
    const QDir report(toQString(folder.report()), QString(), QDir::Name, QDir::Files);
    std::vector<QString> names;
    for (const QString& name : report.entryList(patterns, QDir::Files, QDir::Name))
        names.push_back(name);
    return names;
}

bool isStoredFileName(const QString& name)
{
    return name.compare(ScratchFileName, Qt::CaseInsensitive) != 0;
}

// A day file name comes from a listing of the report folder; anything that
// would lead out of it is refused.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}

DayRecord editorRecord(const WorkingCopy& edit, int p, CountValue count)
{
    const EditNumber& n = edit.EditNum[p];
    return DayRecord{editNumberText(n), std::holds_alternative<QString>(n), edit.EditText[p], count};
}

Failure checkChange(int quesCount, const ListChange& change)
{
    const WorkingCopy& edit = change.edit;
    if (edit.EditCount < 0 || edit.EditCount > TableCapacity)
        return Error{QStringLiteral("問題數 %1 超出範圍（最多 %2 題），沒有改寫任何檔案。")
                         .arg(edit.EditCount)
                         .arg(TableCapacity)};
    for (int p = 0; p < edit.EditCount; ++p)
        if (auto bad = checkQuestionText(edit.EditText[p]))
            return Error{QStringLiteral("第 %1 題不能存檔，沒有改寫任何檔案：%2").arg(p + 1).arg(bad->message)};
    if (listChangeKind(quesCount, edit.EditCount) == ListChangeKind::Deleted) {
        bool fits = int(change.keptFrom.size()) == edit.EditCount;
        for (int k = 0; fits && k < edit.EditCount; ++k)
            fits = change.keptFrom[k] >= 0 && change.keptFrom[k] < quesCount;
        if (!fits)
            return Error{QStringLiteral("刪除後的問題找不到原來的位置，沒有改寫任何檔案。請關閉修改資料後重新修改。")};
    }
    return std::nullopt;
}

// Lines end in CR LF, a lone CR or LF, or the end of the file. Big5 bytes
// never take the values of CR and LF, so the bytes can be counted as they are.
int lineCount(QByteArrayView bytes)
{
    int lines = 0;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        ++lines;
        if (i < n && bytes[i] == '\r')
            ++i;
        if (i < n && bytes[i] == '\n')
            ++i;
    }
    return lines;
}

} // namespace

ListChangeKind listChangeKind(int quesCount, int editCount)
{
    if (editCount > quesCount)
        return ListChangeKind::Added;
    if (editCount < quesCount)
        return ListChangeKind::Deleted;
    return ListChangeKind::SameCount;
}

std::vector<QString> reportFolderFiles(const ProgramFolder& folder)
{
    return listReport(folder, {});
}

std::vector<QString> storedFiles(const ProgramFolder& folder)
{
    std::vector<QString> names;
    for (const QString& name : listReport(folder, {QStringLiteral("*.sco"), QStringLiteral("*.tx_")}))
        if (isStoredFileName(name))
            names.push_back(name);
    return names;
}

Failure saveCurrentDay(const ProgramFolder& folder, QuestionTable& table, const QString& todayText)
{
    if (table.DayFileName.isEmpty())
        return std::nullopt; // nothing loaded, nothing to save
    const QString name = table.DayFileName == TemplateFileName ? todayText + QStringLiteral(".sco") : table.DayFileName;
    if (!isPlainFileName(name))
        return Error{QStringLiteral("今天的檔名「%1」不是報表資料夾裡的檔名。").arg(name)};
    if (auto failed = writeDayFile(folder.reportFile(name), tableRecords(table)))
        return failed;
    table.DayFileName = name;
    return std::nullopt;
}

Failure backUpReportFiles(const ProgramFolder& folder, const std::vector<QString>& names)
{
    std::error_code ec;
    if (!fs::is_directory(folder.temp(), ec))
        return Error{QStringLiteral("找不到備份用的資料夾 %1。請先建立這個資料夾再存檔。").arg(toQString(folder.temp()))};
    for (const QString& name : names)
        if (auto failed = copyFileAtomically(folder.reportFile(name), folder.temp() / toPath(name)))
            return Error{QStringLiteral("無法把 %1 備份到 Temp 資料夾：%2").arg(name, failed->message)};
    return std::nullopt;
}

DayRecords rewrittenRecords(const DayRecords& old, int quesCount, const ListChange& change)
{
    const WorkingCopy& edit = change.edit;
    DayRecords records;
    records.reserve(edit.EditCount);
    switch (listChangeKind(quesCount, edit.EditCount)) {
    case ListChangeKind::Added:
        // The old records stay as they are; the new questions start at 0.
        records.assign(old.begin(), old.begin() + quesCount);
        for (int p = quesCount; p < edit.EditCount; ++p)
            records.push_back(editorRecord(edit, p, 0.0));
        break;
    case ListChangeKind::Deleted:
        // Each kept question takes this file's count at its old position.
        for (int k = 0; k < edit.EditCount; ++k)
            records.push_back(editorRecord(edit, k, old[change.keptFrom[k]].count));
        break;
    case ListChangeKind::SameCount:
        // Numbers and counts stay; the texts are the editor's.
        records.assign(old.begin(), old.begin() + quesCount);
        for (int p = 0; p < quesCount; ++p)
            records[p].text = edit.EditText[p];
        break;
    }
    return records;
}

ListRewriteReport rewriteStoredFiles(const ProgramFolder& folder, int quesCount, const ListChange& change)
{
    ListRewriteReport report;
    for (const QString& name : storedFiles(folder)) {
        const fs::path path = folder.reportFile(name);
        auto bytes = readWholeFile(path);
        if (!bytes) {
            report.problems.push_back({name, bytes.error()});
            continue;
        }
        DayFileContent content = parseDayFile(*bytes, name, quesCount);
        if (content.problem) {
            report.problems.push_back({name, content.problem->message});
            continue;
        }
        // Records past the questions would be lost in the rewrite.
        if (const int lines = lineCount(*bytes); lines > quesCount) {
            report.problems.push_back({name, QStringLiteral("檔案有 %1 行，多於問題數 %2，改寫會遺失多出的資料。")
                                                 .arg(lines)
                                                 .arg(quesCount)});
            continue;
        }
        if (auto failed = writeDayFile(path, rewrittenRecords(content.records, quesCount, change))) {
            report.problems.push_back({name, failed->message});
            continue;
        }
        report.rewritten << name;
    }
    return report;
}

Result<ListRewriteReport> carryListChange(const ProgramFolder& folder, QuestionTable& table, const ListChange& change,
                                          const QString& todayText)
{
    std::error_code ec;
    if (!fs::is_directory(folder.report(), ec))
        return Error{QStringLiteral("找不到報表資料夾 %1，沒有改寫任何檔案。").arg(toQString(folder.report()))};
    // Checked before the day save too, so that a missing backup folder
    // changes no file at all.
    if (!fs::is_directory(folder.temp(), ec))
        return Error{QStringLiteral("找不到備份用的資料夾 %1，沒有改寫任何檔案。請先建立這個資料夾再存檔。")
                         .arg(toQString(folder.temp()))};
    const int storedCount = change.storedCount < 0 ? table.QuesCount : change.storedCount;
    if (auto bad = checkChange(storedCount, change))
        return *bad;

    // The backup takes the files as they were before the day save.
    const std::vector<QString> before = reportFolderFiles(folder);
    const bool savesDay = table.QuesCount == storedCount && !table.DayFileName.isEmpty();
    if (savesDay) {
        if (auto failed = saveCurrentDay(folder, table, todayText))
            return Error{QStringLiteral("無法儲存今天的資料，沒有改寫任何檔案。\n\n%1").arg(failed->message)};
    }
    if (auto failed = backUpReportFiles(folder, before))
        return Error{QStringLiteral("備份沒有完成，所以沒有改寫任何檔案%1。\n\n%2")
                         .arg(savesDay ? QStringLiteral("（今天的次數已經儲存）") : QString(), failed->message)};

    ListRewriteReport report = rewriteStoredFiles(folder, storedCount, change);
    const fs::path scratch = folder.reportFile(ScratchFileName);
    if (fs::exists(scratch, ec) && !fs::remove(scratch, ec))
        report.problems.push_back(
            {ScratchFileName, QStringLiteral("這個暫存檔無法刪除，請自行刪除：%1").arg(QString::fromStdString(ec.message()))});
    return report;
}

QString problemsMessage(const ListRewriteReport& report)
{
    if (report.problems.empty())
        return {};
    QString text = QStringLiteral("下列檔案沒有改寫，仍是原來的內容（備份在 Temp 資料夾）：");
    for (const FileProblem& p : report.problems)
        text += QStringLiteral("\n%1：%2").arg(p.file, p.reason);
    return text;
}

} // namespace morrowby
