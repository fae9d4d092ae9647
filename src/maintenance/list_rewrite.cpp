// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/list_rewrite.h"

#include "core/atomic_file.h"
#include "core/bulk_write.h"
#include "core/day_file_bytes.h"
#include "core/file_error_text.h"
#include "core/file_list_text.h"
#include "core/file_stamp.h"
#include "core/free_path.h"
#include "core/native_file.h"
#include "core/record_set_encoder.h"
#include "maintenance/rewrite_record.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <thread>

namespace morrowby {

namespace {

bool isStoredFileName(const QString& name)
{
    const bool pattern = name.endsWith(QStringLiteral(".sco"), Qt::CaseInsensitive)
        || name.endsWith(QStringLiteral(".tx_"), Qt::CaseInsensitive);
    return pattern && name.compare(ScratchFileName, Qt::CaseInsensitive) != 0;
}

// Names whose bytes are UTF-8 come back as the same bytes from their text.
bool isUtf8Name(const std::string& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == QByteArrayView(bytes);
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

// Lines end in CR LF, a lone CR or LF, or the end of the file; blank lines
// at the end hold nothing and are not counted. Big5 bytes never take the
// values of CR and LF, so the bytes can be counted as they are.
int lineCount(QByteArrayView bytes)
{
    while (!bytes.isEmpty()
           && (bytes.back() == '\r' || bytes.back() == '\n' || bytes.back() == ' ' || bytes.back() == '\t'))
        bytes.chop(1);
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

ReportListing listReportFolder(const ProgramFolder& folder)
{
    ReportListing listing;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder.report(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string bytes = path.filename().native();
        NativeStatus st;
        if (nativeStatus(path, st) || st.kind == FileKind::Folder || isStagedFileName(bytes))
            continue;
        if (!isUtf8Name(bytes)) {
            if (st.kind == FileKind::Regular)
                listing.oddNames.push_back(path.filename());
            continue;
        }
        const QString name = QString::fromUtf8(bytes);
        if (st.kind == FileKind::Regular)
            listing.files.push_back(name);
        else if (st.kind == FileKind::Link)
            listing.links.push_back(name);
        else
            listing.others.push_back(name);
    }
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.links.begin(), listing.links.end());
    std::sort(listing.others.begin(), listing.others.end());
    std::sort(listing.oddNames.begin(), listing.oddNames.end());
    return listing;
}

std::vector<QString> reportFolderFiles(const ProgramFolder& folder)
{
    return listReportFolder(folder).files;
}

std::vector<QString> storedFiles(const ProgramFolder& folder)
{
    std::vector<QString> names;
    for (const QString& name : reportFolderFiles(folder))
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

namespace {

Failure backUpOne(BulkFolder& backup, const ProgramFolder& folder, const fs::path& name, const QByteArray* bytes)
{
    Failure failed = bytes ? backup.add(name, *bytes) : backup.addCopy(name, folder.report() / name);
    if (failed)
        return Error{QStringLiteral("無法把 %1 備份到 Temp 資料夾：%2").arg(toQString(name), failed->message)};
    return std::nullopt;
}

// A backup folder is "Report-" and its time: names sort as the times do.
bool isBackupName(const std::string& name)
{
    const QString n = QString::fromStdString(name);
    static const QRegularExpression pattern(QStringLiteral("^Report-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d{1,6})?$"));
    return pattern.match(n).hasMatch();
}

std::vector<fs::path> backupFolders(const ProgramFolder& folder)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder.temp(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (isBackupName(it->path().filename().native()) && it->is_directory(ec))
            found.push_back(it->path());
    // By the time, then by the number that tells two backups of one second
    // apart ("-2" before "-10").
    const auto key = [](const fs::path& p) {
        const std::string name = p.filename().native();
        constexpr std::size_t Stem = 24; // "Report-yyyy-MM-dd-HHmmss"
        return std::make_pair(name.substr(0, Stem), name.size() > Stem ? std::stoi(name.substr(Stem + 1)) : 1);
    };
    std::sort(found.begin(), found.end(), [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });
    return found;
}

fs::path newBackupFolder(const ProgramFolder& folder)
{
    const QString stem = QStringLiteral("Report-") + QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss");
    return freePath(folder.temp() / toPath(stem), [](const fs::path& p) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(bulkFolderBuilding(p), ec));
    });
}

// Only the newest backups stay, and always the one just made (a clock set
// back gives it a name that sorts before older ones).
void pruneBackups(const ProgramFolder& folder, const fs::path& made)
{
    std::vector<fs::path> all = backupFolders(folder);
    std::erase(all, made);
    std::error_code ec;
    for (std::size_t i = 0; i + KeptBackups < all.size() + 1; ++i)
        fs::remove_all(all[i], ec);
    // Backups a killed run left half written.
    for (auto it = fs::directory_iterator(folder.temp(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (name.size() > 5 && name.front() == '.' && name.ends_with(".new")
            && isBackupName(name.substr(1, name.size() - 5)))
            fs::remove_all(it->path(), ec);
    }
}

} // namespace

fs::path latestBackup(const ProgramFolder& folder)
{
    const std::vector<fs::path> all = backupFolders(folder);
    return all.empty() ? fs::path() : all.back();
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

namespace {

// What one stored file becomes: its new bytes, why it stays as it is (a
// problem, named in the report), or why the save cannot go on (a refusal).
struct Prepared {
    bool read = false;
    FileStamp stamp; // the file as it was when it was read
    QByteArray old, bytes;
    QString problem, refusal;
};

Prepared prepareOne(const ProgramFolder& folder, const QString& name, int storedCount, const ListChange& change,
                    RecordSetEncoder& encoder)
{
    Prepared p;
    // Taken before the read: a change while it is read shows too.
    p.stamp = fileStamp(folder.reportFile(name));
    auto bytes = readDayFileBytes(folder.reportFile(name));
    if (!bytes) {
        p.problem = bytes.error();
        return p;
    }
    p.read = true;
    p.old = std::move(*bytes);
    DayFileContent content = parseDayFile(p.old, name, storedCount);
    if (content.problem) {
        p.problem = content.problem->message;
    } else if (const int lines = lineCount(p.old); lines > storedCount) {
        // Records past the questions would be lost in the rewrite.
        p.problem = QStringLiteral("檔案有 %1 行，多於問題數 %2，改寫會遺失多出的資料。").arg(lines).arg(storedCount);
    } else if (auto encoded = encoder.encode(rewrittenRecords(content.records, storedCount, change))) {
        p.bytes = std::move(*encoded);
    } else {
        p.refusal = encoded.error();
    }
    return p;
}

// Reading a file and making its new content is most of the work that is not
// the disk's, and each file is done alone: the files are shared among a few
// threads.
// Only the calling thread reports progress (`step` with how many more are done).
std::vector<Prepared> prepareAll(const ProgramFolder& folder, const std::vector<QString>& names, int storedCount,
                                 const ListChange& change, const std::function<void(int)>& step)
{
    std::vector<Prepared> out(names.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> finished{0};
    const auto work = [&](bool reporting) {
        RecordSetEncoder encoder;
        int told = 0;
        for (std::size_t i; (i = next.fetch_add(1)) < names.size();) {
            out[i] = prepareOne(folder, names[i], storedCount, change, encoder);
            const int now = ++finished;
            if (reporting) {
                step(now - told);
                told = now;
            }
        }
        return told;
    };
    const unsigned threads = names.size() < 64 ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(work, false);
    const int told = work(true);
    for (std::thread& h : helpers)
        h.join();
    step(int(names.size()) - told);
    return out;
}

// The listed entries that the save leaves alone, named in its report.
void noteUntouched(const ReportListing& listing, ListRewriteReport& report)
{
    for (const QString& name : listing.links)
        report.problems.push_back({name,
                                   QStringLiteral("是一個連結（捷徑），沒有備份也沒有改寫。Morrowby 不讀寫 Report "
                                                  "資料夾裡的連結，請把它換成真正的檔案。")});
    for (const QString& name : listing.others)
        report.problems.push_back({name, QStringLiteral("不是一般的檔案（是裝置或管道），沒有備份也沒有改寫。")});
    for (const fs::path& name : listing.oddNames)
        report.problems.push_back(
            {toQString(name),
             QStringLiteral("檔名不是有效的 UTF-8 文字，無法依檔名載入或改寫；已依原來的位元組複製到 Temp "
                            "資料夾。請把這個檔案改成正常的檔名。")});
}

// Files of a run that was killed before its renames; never a stored file.
void removeStagedLeftovers(const ProgramFolder& folder)
{
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder.report(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (isStagedFileName(it->path().filename().native()) && it->is_regular_file(ec))
            fs::remove(it->path(), ec);
}

} // namespace

Result<ListRewriteReport> carryListChange(const ProgramFolder& folder, QuestionTable& table, const ListChange& change,
                                          const QString& todayText, const SaveProgress& progress)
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
    // A rewrite that a killed run left half done is finished before this
    // one starts; one that cannot be finished stops this one, so that its
    // backup stays the newest.
    const RewriteFinish earlier = finishInterruptedRewrite(folder);
    if (earlier.blocked)
        return Error{earlier.message + QStringLiteral("\n\n這次沒有改寫任何檔案。")};
    const QString earlierNote = earlier.message.isEmpty() ? QString() : earlier.message + QStringLiteral("\n\n");
    removeStagedLeftovers(folder);

    // The backup takes the files as they were before the day save.
    const ReportListing before = listReportFolder(folder);
    const bool savesDay = table.QuesCount == storedCount && !table.DayFileName.isEmpty();
    if (savesDay) {
        if (auto failed = saveCurrentDay(folder, table, todayText))
            return Error{earlierNote
                         + QStringLiteral("無法儲存今天的資料，沒有改寫任何檔案。\n\n%1").arg(failed->message)};
    }
    const QString daySaved = savesDay ? QStringLiteral("（今天的次數已經儲存）") : QString();
    const auto backupFailed = [&](const QString& why) {
        return Error{
            earlierNote
            + QStringLiteral("備份沒有完成，所以沒有改寫任何檔案%1；之前的備份都保持原樣。\n\n%2").arg(daySaved, why)};
    };

    // The stored files as they are now: the day saved above among them.
    const std::vector<QString> stored = storedFiles(folder);
    // Each file backed up; each stored file made, then written; the flush;
    // each rename.
    const int total = int(before.files.size() + before.oddNames.size() + 3 * stored.size()) + 1;
    int done = 0;
    const auto step = [&](int k = 1) {
        done += k;
        if (progress)
            progress(done, total);
    };

    ListRewriteReport report;
    report.earlier = earlier.message;
    BulkFolder backup(newBackupFolder(folder));
    if (auto failed = backup.begin())
        return backupFailed(failed->message);
    report.backup = backup.folder();
    BulkReplace rewrite;
    // Each stored file is read once: its bytes are both the backup copy and
    // what its new content is made from.
    const std::vector<Prepared> prepared = prepareAll(folder, stored, storedCount, change, [&](int k) { step(k); });
    QHash<QString, const QByteArray*> readBytes;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (prepared[i].read)
            readBytes.insert(stored[i], &prepared[i].old);
    for (const QString& name : before.files) {
        if (auto failed = backUpOne(backup, folder, toPath(name), readBytes.value(name, nullptr)))
            return backupFailed(failed->message);
        step();
    }
    for (const fs::path& name : before.oddNames) {
        if (auto failed = backUpOne(backup, folder, name, nullptr))
            return backupFailed(failed->message);
        step();
    }

    RewriteRecord record;
    record.backup = toQString(backup.folder().filename());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const QString& name = stored[i];
        const Prepared& p = prepared[i];
        step(1);
        if (!p.problem.isEmpty()) {
            report.problems.push_back({name, p.problem});
            continue;
        }
        Failure failed
            = p.refusal.isEmpty() ? rewrite.add(folder.reportFile(name), p.bytes) : Failure{Error{p.refusal}};
        if (failed)
            return Error{earlierNote
                         + QStringLiteral("沒有改寫任何檔案%1：%2 無法改寫。\n\n%3\n\n已寫好的新檔都已刪除，Report "
                                          "資料夾裡的檔案都保持原來的內容。")
                               .arg(daySaved, name, failed->message)};
        record.entries.push_back(
            {name, toQString(rewrite.staged().back().staged.filename()), p.bytes.size(), contentSum(p.bytes), p.stamp});
        report.rewritten << name;
    }
    noteUntouched(before, report);

    // The backup is whole and on disk before any stored file changes; then
    // the new files, then the record that lets a killed run's renames be
    // finished.
    if (auto failed = backup.complete())
        return backupFailed(failed->message);
    if (auto failed = rewrite.flush())
        return Error{
            earlierNote
            + QStringLiteral("沒有改寫任何檔案%1：新的檔案無法寫到磁碟上。\n\n%2").arg(daySaved, failed->message)};
    // A file that another program changed since it was read here would lose
    // that change to its new content: nothing is renamed then. From here on
    // the renames follow at once.
    QStringList changed;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (prepared[i].read && prepared[i].problem.isEmpty()
            && fileStamp(folder.reportFile(stored[i])) != prepared[i].stamp)
            changed << stored[i];
    if (!changed.isEmpty()) {
        rewrite.discard();
        return Error{earlierNote
                     + QStringLiteral("沒有改寫任何檔案%1：存檔的時候，別的程式改過了這些檔案：\n%2\n\n"
                                      "請確認沒有其他程式正在寫入 Report 資料夾，再存一次。")
                           .arg(daySaved, fileListText(changed, folder.temp() / "被別的程式改過的檔案.txt"))};
    }
    if (auto failed = writeRewriteRecord(folder, record))
        return Error{
            earlierNote
            + QStringLiteral("沒有改寫任何檔案%1：改寫紀錄無法寫到磁碟上。\n\n%2").arg(daySaved, failed->message)};
    step();
    // A file changed after the check above stops the renames before its
    // own; the record then finishes them and keeps that file's change aside.
    std::vector<FileStamp> asRead;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (prepared[i].problem.isEmpty())
            asRead.push_back(prepared[i].stamp);
    bool changedMeanwhile = false;
    const auto stillAsRead = [&](int i) -> Failure {
        if (fileStamp(rewrite.staged()[i].target) == asRead[i])
            return std::nullopt;
        changedMeanwhile = true;
        return Error{QStringLiteral("%1 被別的程式改過了。").arg(toQString(rewrite.staged()[i].target))};
    };
    Failure renamed = rewrite.commit([&](int) { step(); }, true, stillAsRead);
    if (renamed && changedMeanwhile) {
        const RewriteFinish finish = finishInterruptedRewrite(folder);
        if (finish.blocked)
            return Error{earlierNote
                         + QStringLiteral("改寫沒有完成：存檔的時候，別的程式改過了 Report 資料夾裡的檔案。\n\n")
                         + finish.message};
        report.kept = finish.changedNote;
        renamed.reset();
    }
    if (auto failed = renamed) {
        return Error{
            earlierNote
            + QStringLiteral("改寫沒有完成：%1 個檔案已換成新的問題表，其餘 %2 個仍是原來的內容，新的內容已經準備好；"
                             "下次存檔或重新啟動 Morrowby 時會完成改寫。完整的備份在 %3。\n\n%4")
                  .arg(rewrite.committed())
                  .arg(int(report.rewritten.size()) - rewrite.committed())
                  .arg(toQString(backup.folder()), failed->message)};
    }
    if (auto failed = removeRewriteRecord(folder))
        report.problems.push_back({toQString(rewriteRecordPath(folder).filename()), failed->message});
    pruneBackups(folder, backup.folder());
    const fs::path scratch = folder.reportFile(ScratchFileName);
    if (fs::exists(scratch, ec) && !fs::remove(scratch, ec))
        report.problems.push_back(
            {ScratchFileName, QStringLiteral("這個暫存檔無法刪除，請自行刪除：%1。").arg(fileErrorReason(ec.value()))});
    return report;
}

QString problemsMessage(const ListRewriteReport& report, const ProgramFolder& folder)
{
    if (report.problems.empty())
        return {};
    QStringList lines;
    for (const FileProblem& p : report.problems)
        lines << QStringLiteral("%1：%2").arg(p.file, p.reason);
    const QString where = report.backup.empty() ? QStringLiteral("Temp 資料夾") : toQString(report.backup);
    return QStringLiteral("下列檔案沒有改寫，仍是原來的內容（備份在 %1）：\n").arg(where)
        + fileListText(lines, folder.temp() / "沒有改寫的檔案.txt");
}

} // namespace morrowby
