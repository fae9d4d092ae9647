// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The commit record of a rewrite of the stored files: once every new file is
// staged beside its target and on disk, a small record says which staged
// file replaces which target (with the new file's size and checksum) and
// which backup holds the files as they were. Only then are the staged files
// renamed; the record goes when the last rename is on disk. A run killed
// between the two leaves the record, and the next start (or the next save of
// the editor) finishes the renames from it, so the stored files never stay a
// mix of two question lists. The record also keeps how each target was when
// it was read, so that a target another program changed after the kill is
// kept aside before its new content replaces it.
#include "core/file_stamp.h"
#include "core/program_folder.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace morrowby {

// The record lies in the program folder, beside the report folder.
fs::path rewriteRecordPath(const ProgramFolder& folder);

struct RewriteRecordEntry {
    QString target; // a stored file, by name in the report folder
    QString staged; // its new content, beside it
    qint64 size = 0;
    QByteArray sha256; // of the new content, as hex
    // The target as the rewrite read it; a record of an older version has
    // none (exists false), and its targets are replaced as they are.
    FileStamp read;
};

struct RewriteRecord {
    QString backup; // the backup folder of the change, by name in Temp
    std::vector<RewriteRecordEntry> entries;
};

QByteArray encodeRewriteRecord(const RewriteRecord& record);
std::optional<RewriteRecord> parseRewriteRecord(QByteArrayView bytes);
// The checksum the record keeps of a file's content.
QByteArray contentSum(QByteArrayView bytes);

// Written whole (or not at all) and on disk before it returns.
Failure writeRewriteRecord(const ProgramFolder& folder, const RewriteRecord& record);
Failure removeRewriteRecord(const ProgramFolder& folder);

// What the finishing of an interrupted rewrite did.
struct RewriteFinish {
    bool found = false;   // a record was left behind
    bool blocked = false; // it could not be finished: the record stays, nothing changed
    int finished = 0;     // files replaced now
    QString message;      // for the operator; empty when there is nothing to say
    // The part of the message about targets changed since they were read
    // (kept aside, or left alone); empty when there was none.
    QString changedNote;
};

// Where targets changed since the rewrite read them are kept: a new folder
// of Temp for each finishing that keeps any, named by its time.
inline const QString KeptChangedPrefix = QStringLiteral("中斷後被改過的檔案-");

// Finishes the rewrite a record left behind: when every staged file matches
// the record (or its target already holds the new content), the staged files
// replace their targets, the folder is flushed and the record removed. When a
// staged file is missing or differs, nothing changes and the message names
// the files and the backup.
// A target that changed since it was read is first copied whole into a kept
// folder of Temp and then replaced, so the set holds one list and the change
// is kept; a target that is gone or is no longer a regular file is left as
// it is. When the copy cannot be made, or a target changes again while this
// runs, nothing more is renamed and the record stays for the next start.
RewriteFinish finishInterruptedRewrite(const ProgramFolder& folder);

} // namespace morrowby
