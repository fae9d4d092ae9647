// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/rewrite_record.h"

#include "core/atomic_file.h"
#include "core/file_error_text.h"
#include "core/file_list_text.h"
#include "core/native_file.h"
#include "core/plain_file.h"
#include "core/text_fields.h"

#include <QCryptographicHash>

namespace morrowby {

namespace {

constexpr QByteArrayView Heading = "morrowby list rewrite 1";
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
    for (const RewriteRecordEntry& e : record.entries)
        out += "file\t" + escapedField(e.target) + '\t' + escapedField(e.staged) + '\t' + QByteArray::number(e.size)
            + '\t' + e.sha256 + '\n';
    out += "end\t" + QByteArray::number(qsizetype(record.entries.size())) + '\n';
    return out;
}

std::optional<RewriteRecord> parseRewriteRecord(QByteArrayView bytes)
{
    const QList<QByteArray> lines = bytes.toByteArray().split('\n');
    // The heading, the backup, the files, the end and the empty rest after the last line end.
    if (lines.size() < 4 || lines.first() != Heading || !lines.last().isEmpty())
        return std::nullopt;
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
        if (f.size() != 5 || f[0] != "file")
            return std::nullopt;
        const auto target = unescapedField(f[1]);
        const auto staged = unescapedField(f[2]);
        bool ok = false;
        const qint64 size = f[3].toLongLong(&ok);
        if (!target || !staged || !isPlainName(*target) || !isPlainName(*staged) || !ok || size < 0
            || f[4].size() != 64)
            return std::nullopt;
        record.entries.push_back({*target, *staged, size, f[4]});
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
    std::vector<const RewriteRecordEntry*> toRename;
    QStringList differing;
    for (const RewriteRecordEntry& e : record->entries) {
        const Holds staged = holds(folder.reportFile(e.staged), e);
        if (staged == Holds::New) {
            toRename.push_back(&e);
            continue;
        }
        // Renamed before the interruption: the target holds the new content.
        if (staged == Holds::Missing && holds(folder.reportFile(e.target), e) == Holds::New)
            continue;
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

    for (const RewriteRecordEntry* e : toRename) {
        if (const NativeError err = replaceFile(folder.reportFile(e->staged), folder.reportFile(e->target))) {
            done.blocked = true;
            done.message = QStringLiteral("上次修改問題清單時程式中斷，已完成 %1 個檔案的改寫，但 %2 無法改寫：%3。\n"
                                          "改寫前的完整備份在 %4；下次啟動時會再試一次。")
                               .arg(done.finished)
                               .arg(e->target, err.text(), toQString(backup));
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
        done.message = failed->message;
        return done;
    }
    if (done.finished > 0)
        done.message = QStringLiteral("上次修改問題清單時程式中斷，已完成 %1 個檔案的改寫\n"
                                      "（所有檔案現在都是新的問題清單；改寫前的備份在 %2）")
                           .arg(done.finished)
                           .arg(toQString(backup));
    return done;
}

} // namespace morrowby
