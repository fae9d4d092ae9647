// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/rewrite_record.h"

#include "core/atomic_file.h"
#include "core/bulk_write.h"
#include "core/file_error_text.h"
#include "core/file_list_text.h"
#include "core/free_path.h"
#include "core/native_file.h"
#include "core/plain_file.h"
#include "core/text_fields.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace morrowby {

namespace {

// Version 2 adds how each target was when it was read; a record of
// version 1 (without) is still finished.
constexpr QByteArrayView Heading = "morrowby list rewrite 2";
constexpr QByteArrayView HeadingWithoutStamps = "morrowby list rewrite 1";
// A record of some thousand files is far below this.
constexpr qint64 RecordLimit = qint64(64) << 20;
// The same bound as a day file's: the staged files are day files.
constexpr qint64 StagedLimit = qint64(1) << 20;

// A record name is a plain name of its folder, never a way out of it.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

// What a file holds now compared with the record: its new content, something
// else, or nothing.
enum class Holds { New, Other, Missing };

Holds holds(const fs::path& path, const RewriteRecordEntry& entry)
{
    NativeStatus st;
    if (const NativeError e = nativeStatus(path, st))
        return e.code == ENOENT ? Holds::Missing : Holds::Other;
    if (st.kind != FileKind::Regular || st.size != entry.size)
        return Holds::Other;
    QByteArray bytes;
    if (readPlainFile(path, StagedLimit, bytes))
        return Holds::Other;
    return contentSum(bytes) == entry.sha256 ? Holds::New : Holds::Other;
}

} // namespace

fs::path rewriteRecordPath(const ProgramFolder& folder)
{
    return folder.root / ".morrowby-list-rewrite";
}

QByteArray contentSum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray encodeRewriteRecord(const RewriteRecord& record)
{
    QByteArray out = Heading.toByteArray() + '\n';
    out += "backup\t" + escapedField(record.backup) + '\n';
    for (const RewriteRecordEntry& e : record.entries) {
        out += "file\t" + escapedField(e.target) + '\t' + escapedField(e.staged) + '\t' + QByteArray::number(e.size)
            + '\t' + e.sha256;
        if (e.read.exists)
            out += '\t' + QByteArray::number(e.read.device) + '\t' + QByteArray::number(e.read.inode) + '\t'
                + QByteArray::number(e.read.size) + '\t' + QByteArray::number(e.read.modifiedNs);
        else
            out += "\t-\t-\t-\t-";
        out += '\n';
    }
    out += "end\t" + QByteArray::number(qsizetype(record.entries.size())) + '\n';
    return out;
}

std::optional<RewriteRecord> parseRewriteRecord(QByteArrayView bytes)
{
    const QList<QByteArray> lines = bytes.toByteArray().split('\n');
    // The heading, the backup, the files, the end and the empty rest after the last line end.
    if (lines.size() < 4 || (lines.first() != Heading && lines.first() != HeadingWithoutStamps)
        || !lines.last().isEmpty())
        return std::nullopt;
    const bool stamped = lines.first() == Heading;
    RewriteRecord record;
    const QList<QByteArray> backup = lines[1].split('\t');
    if (backup.size() != 2 || backup[0] != "backup")
        return std::nullopt;
    const auto backupName = unescapedField(backup[1]);
    if (!backupName || !isPlainName(*backupName))
        return std::nullopt;
    record.backup = *backupName;
    for (qsizetype i = 2; i + 2 < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() != (stamped ? 9 : 5) || f[0] != "file")
            return std::nullopt;
        const auto target = unescapedField(f[1]);
        const auto staged = unescapedField(f[2]);
        bool ok = false;
        const qint64 size = f[3].toLongLong(&ok);
        if (!target || !staged || !isPlainName(*target) || !isPlainName(*staged) || !ok || size < 0
            || f[4].size() != 64)
            return std::nullopt;
        FileStamp read;
        if (stamped && !(f[5] == "-" && f[6] == "-" && f[7] == "-" && f[8] == "-")) {
            bool device = false, inode = false, length = false, time = false;
            read = FileStamp{true, f[5].toULongLong(&device), f[6].toULongLong(&inode), f[7].toLongLong(&length),
                             f[8].toLongLong(&time)};
            if (!device || !inode || !length || !time || read.size < 0)
                return std::nullopt;
        }
        record.entries.push_back({*target, *staged, size, f[4], read});
    }
    const QList<QByteArray> end = lines[lines.size() - 2].split('\t');
    if (end.size() != 2 || end[0] != "end" || end[1] != QByteArray::number(qsizetype(record.entries.size())))
        return std::nullopt;
    return record;
}

Failure writeRewriteRecord(const ProgramFolder& folder, const RewriteRecord& record)
{
    return writeFileAtomically(rewriteRecordPath(folder), encodeRewriteRecord(record));
}

Failure removeRewriteRecord(const ProgramFolder& folder)
{
    const fs::path path = rewriteRecordPath(folder);
    if (const NativeError e = removeFile(path); e && e.code != ENOENT)
        return Error{fileErrorText(QStringLiteral("無法刪除檔案"), path, e.code)};
    if (const NativeError e = flushFolder(folder.root))
        return Error{fileErrorText(QStringLiteral("無法把資料夾寫到磁碟上"), folder.root, e.code)};
    return std::nullopt;
}

namespace {

// What finishing does with a target whose new content is staged.
enum class Action {
    Replace,  // as it was read (or a record without stamps): replaced
    Keep,     // changed since it was read: copied aside, then replaced
    Gone,     // removed since it was read: not made again
    NotAFile, // a link, folder, pipe or device now: left alone
};

struct Planned {
    const RewriteRecordEntry* entry;
    Action action;
    // What the target must still be just before its rename; not checked
    // when it does not exist (a record without stamps).
    FileStamp expected;
};

// `expected` becomes what the target must be just before its rename.
Action plannedAction(const fs::path& target, const RewriteRecordEntry& e, FileStamp& expected)
{
    expected = e.read;
    if (!e.read.exists)
        return Action::Replace;
    NativeStatus st;
    nativeStatus(target, st);
    if (st.kind == FileKind::Missing)
        return Action::Gone;
    if (st.kind != FileKind::Regular)
        return Action::NotAFile;
    const FileStamp now = fileStamp(target);
    if (now == e.read)
        return Action::Replace;
    // Another copy of the new content: nothing there to keep.
    if (holds(target, e) == Holds::New) {
        expected = now;
        return Action::Replace;
    }
    return Action::Keep;
}

// A target's name in a message, with what stands there now when it is no
// longer a regular file.
QString namedAsItStands(const QString& target, Action action)
{
    if (action == Action::Gone)
        return target + QStringLiteral("（已經不在 Report 資料夾裡）");
    if (action == Action::NotAFile)
        return target + QStringLiteral("（現在不是一般的檔案）");
    return target;
}

bool nameTaken(const fs::path& path)
{
    NativeStatus st;
    return nativeStatus(path, st).code != ENOENT;
}

// A new folder of Temp, by the time of this finishing; a name that anything
// stands at already (a link or a pipe too) is passed over.
fs::path newKeptFolder(const ProgramFolder& folder)
{
    const QString stem = KeptChangedPrefix + QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss");
    return freePath(folder.temp() / toPath(stem), [](const fs::path& p) { return nameTaken(bulkFolderBuilding(p)); });
}

// Kept folders that a killed finishing left half written.
void removeUnfinishedKeptFolders(const ProgramFolder& folder)
{
    const std::string prefix = "." + toPath(KeptChangedPrefix).native();
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder.temp(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (name.starts_with(prefix) && name.ends_with(".new")
            && it->symlink_status(ec).type() == fs::file_type::directory)
            fs::remove_all(it->path(), ec);
    }
}

} // namespace

RewriteFinish finishInterruptedRewrite(const ProgramFolder& folder)
{
    RewriteFinish done;
    const fs::path path = rewriteRecordPath(folder);
    NativeStatus st;
    if (nativeStatus(path, st) && st.kind == FileKind::Missing)
        return done;
    done.found = true;
    const QString keep
        = QStringLiteral("上次修改問題清單時程式中斷，而且無法完成那次的改寫，所以所有檔案都保持現在的內容。");
    const auto blocked = [&](const QString& why) {
        done.blocked = true;
        done.message = keep + QStringLiteral("\n\n") + why;
        return done;
    };
    QByteArray bytes;
    if (auto failed = readPlainFile(path, RecordLimit, bytes))
        return blocked(failed->message);
    const auto record = parseRewriteRecord(bytes);
    if (!record)
        return blocked(QStringLiteral("改寫紀錄 %1 已經損壞。請確認 Report 資料夾裡的檔案，必要時把 Temp "
                                      "資料夾裡最新的備份複製回 Report 資料夾，再刪除這個紀錄檔。")
                           .arg(toQString(path)));

    const fs::path backup = folder.temp() / toPath(record->backup);
    std::vector<Planned> plan;
    QStringList differing, changedAfterRename;
    for (const RewriteRecordEntry& e : record->entries) {
        const Holds staged = holds(folder.reportFile(e.staged), e);
        if (staged == Holds::New) {
            Planned p{&e, Action::Replace, {}};
            p.action = plannedAction(folder.reportFile(e.target), e, p.expected);
            plan.push_back(p);
            continue;
        }
        const fs::path target = folder.reportFile(e.target);
        // Renamed before the interruption: the target holds the new content.
        if (staged == Holds::Missing && holds(target, e) == Holds::New)
            continue;
        // Renamed, then changed, removed or replaced by another program: what
        // stands there is newer than anything the record holds, and copying
        // the backup back would undo it. A target still as it was read was
        // never renamed; its new content is lost, as below.
        if (staged == Holds::Missing && e.read.exists) {
            FileStamp unused;
            if (const Action now = plannedAction(target, e, unused); now != Action::Replace) {
                changedAfterRename << namedAsItStands(e.target, now);
                continue;
            }
        }
        differing << QStringLiteral("%1（%2）")
                         .arg(e.target,
                              staged == Holds::Missing ? QStringLiteral("準備好的新檔不見了")
                                                       : QStringLiteral("準備好的新檔和紀錄不同"));
    }
    if (!differing.isEmpty())
        return blocked(QStringLiteral("下列檔案的新內容和改寫紀錄不符：\n%1\n\n改寫前的完整備份在 %2。請把備份複製回 "
                                      "Report 資料夾，再刪除 %3，然後重新修改問題清單。")
                           .arg(fileListText(differing, folder.temp() / "改寫中斷的檔案.txt"), toQString(backup),
                                toQString(path)));

    // A target changed since it was read is copied whole into a new folder
    // of Temp before anything is renamed: its change is never lost, and a
    // copy that cannot be made renames nothing.
    removeUnfinishedKeptFolders(folder);
    QStringList kept, leftAlone;
    for (const Planned& p : plan) {
        if (p.action == Action::Keep)
            kept << p.entry->target;
        else if (p.action == Action::Gone || p.action == Action::NotAFile)
            leftAlone << namedAsItStands(p.entry->target, p.action);
    }
    if (!kept.isEmpty()) {
        BulkFolder keptFolder(newKeptFolder(folder));
        const QString cannotKeep = QStringLiteral(
            "下列檔案在讀取之後、改寫之前被別的程式改過，但無法把改過的內容另外保存到 Temp 資料夾：\n%1\n\n%2\n\n"
            "下次啟動時會再試一次。");
        const auto keepFailed = [&](const QString& why) {
            return blocked(cannotKeep.arg(fileListText(kept, folder.temp() / "中斷後被改過的檔案.txt"), why));
        };
        if (auto failed = keptFolder.begin())
            return keepFailed(failed->message);
        for (Planned& p : plan) {
            if (p.action != Action::Keep)
                continue;
            const fs::path target = folder.reportFile(p.entry->target);
            const FileStamp before = fileStamp(target);
            if (auto failed = keptFolder.addCopy(toPath(p.entry->target), target))
                return keepFailed(failed->message);
            if (fileStamp(target) != before)
                return keepFailed(QStringLiteral("%1 正在被別的程式寫入。").arg(p.entry->target));
            p.expected = before;
        }
        if (auto failed = keptFolder.complete())
            return keepFailed(failed->message);
        done.changedNote
            = QStringLiteral("下列檔案在讀取之後、改寫之前被別的程式改過；改過的內容另外保存在 %1（檔名不變），Report "
                             "資料夾裡的檔案已換成新的問題清單。請比對兩者，把改過的地方重新輸入：\n%2")
                  .arg(toQString(keptFolder.folder()), fileListText(kept, folder.temp() / "中斷後被改過的檔案.txt"));
    }
    // A paragraph of the note for the files of `names`, when there are any.
    const auto addNote = [&](const QStringList& names, const QString& text, const char* listFile) {
        if (names.isEmpty())
            return;
        if (!done.changedNote.isEmpty())
            done.changedNote += QStringLiteral("\n\n");
        done.changedNote += text.arg(toQString(backup), fileListText(names, folder.temp() / listFile));
    };
    addNote(leftAlone,
            QStringLiteral("下列檔案在讀取之後、改寫之前被刪除或換成了別的東西，所以沒有改寫，也沒有重新建立"
                           "（改寫前的內容在 %1）：\n%2"),
            "中斷後沒有改寫的檔案.txt");
    addNote(changedAfterRename,
            QStringLiteral("下列檔案改寫成新的問題清單之後，又被別的程式改過、刪除或換掉了；它們保持現在的樣子，"
                           "沒有再改寫（改寫前的內容在 %1）：\n%2"),
            "改寫後被改過的檔案.txt");
    const auto withNote = [&](const QString& text) {
        return done.changedNote.isEmpty() ? text : text + QStringLiteral("\n\n") + done.changedNote;
    };

    for (const Planned& p : plan) {
        if (p.action != Action::Replace && p.action != Action::Keep)
            continue;
        const RewriteRecordEntry* e = p.entry;
        const fs::path target = folder.reportFile(e->target);
        // Changed again while this runs: the next start keeps that change.
        const bool changedAgain = p.expected.exists && fileStamp(target) != p.expected;
        NativeError err;
        if (!changedAgain)
            err = replaceFile(folder.reportFile(e->staged), target);
        if (changedAgain || err) {
            const QString why = changedAgain ? QStringLiteral("這個檔案剛剛又被別的程式改過") : err.text();
            done.blocked = true;
            done.message
                = withNote(QStringLiteral("上次修改問題清單時程式中斷，已完成 %1 個檔案的改寫，但 %2 無法改寫：%3。\n"
                                          "改寫前的完整備份在 %4；下次啟動時會再試一次。")
                               .arg(done.finished)
                               .arg(e->target, why, toQString(backup)));
            return done;
        }
        ++done.finished;
    }
    if (const NativeError err = flushFolder(folder.report())) {
        done.blocked = true;
        done.message = fileErrorText(QStringLiteral("無法把資料夾寫到磁碟上"), folder.report(), err.code);
        return done;
    }
    if (auto failed = removeRewriteRecord(folder)) {
        done.message = withNote(failed->message);
        return done;
    }
    // The new content of a target left alone is not needed any more (its
    // old content is in the backup).
    for (const Planned& p : plan)
        if (p.action == Action::Gone || p.action == Action::NotAFile)
            removeFile(folder.reportFile(p.entry->staged));
    if (done.finished > 0)
        done.message
            = withNote(QStringLiteral("上次修改問題清單時程式中斷，已完成 %1 個檔案的改寫\n"
                                      "（%2現在都是新的問題清單；改寫前的備份在 %3）")
                           .arg(done.finished)
                           .arg(changedAfterRename.isEmpty() ? QStringLiteral("所有檔案")
                                                             : QStringLiteral("除了下面列出的檔案，其餘的檔案"))
                           .arg(toQString(backup)));
    else if (!done.changedNote.isEmpty())
        done.message = QStringLiteral("上次修改問題清單時程式中斷。\n\n") + done.changedNote;
    return done;
}

} // namespace morrowby
