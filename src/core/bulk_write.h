// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Replacing many files so that each one is always either its old or its new
// content whole, at the cost of one flush for all of them: every new file is
// written beside its target first (nothing flushed yet), then all are flushed
// to disk at once, then all are renamed over their targets, then their
// folders are flushed. Until the renames nothing of the targets has changed,
// and a failure there removes the new files again.
//
// A new folder of copies (a backup) takes the same single flush and appears
// under its name only once it is whole.
#include "core/native_file.h"
#include "core/program_folder.h"
#include "core/result.h"

#include <QByteArrayView>
#include <functional>
#include <set>
#include <vector>

namespace morrowby {

// The suffix of a new file while it waits beside its target; a file of this
// name left behind by a killed run is removed by the next write there.
inline constexpr const char* StagedSuffix = ".morrowby-new";
bool isStagedFileName(const std::string& name);

class FlushSet {
public:
    FlushSet() = default;
    ~FlushSet();
    FlushSet(const FlushSet&) = delete;
    FlushSet& operator=(const FlushSet&) = delete;

    // Notes a file whose data must reach the disk, and its folder.
    void note(const fs::path& file);
    // The data of every noted file, then every noted folder, on disk.
    Failure flushData();
    Failure flushFolders();

private:
    struct Device {
        quint64 id;
        NativeFile folder; // a folder of the file system, opened before its files were written
    };
    std::vector<Device> devices_;
    bool everyDevice_ = true; // false when a folder's file system is unknown: flush file by file
    std::vector<fs::path> files_;
    std::set<fs::path> folders_;
};

class BulkReplace {
public:
    struct Staged {
        fs::path target, staged;
    };

    BulkReplace() = default;
    ~BulkReplace(); // new files that were not renamed are removed, unless kept
    BulkReplace(const BulkReplace&) = delete;
    BulkReplace& operator=(const BulkReplace&) = delete;

    // Writes `bytes` beside `target`; the target does not change.
    Failure add(const fs::path& target, QByteArrayView bytes);
    // Flushes every new file to disk.
    Failure flush() { return flush_.flushData(); }
    // Renames every new file over its target, in the order added, and
    // flushes the folders. `step` is called after each rename. On a failed
    // rename the files renamed before it stay new, the rest old; the new
    // files not renamed are removed unless `keepOnFailure` (a record of the
    // change can then finish it later). `before`, when given, is asked just
    // before the rename of the file at each index: its failure stops there
    // as a failed rename does.
    Failure commit(const std::function<void(int done)>& step = {}, bool keepOnFailure = false,
                   const std::function<Failure(int index)>& before = {});
    // Removes the new files; no target changes.
    void discard();
    int size() const { return int(staged_.size()); }
    int committed() const { return committed_; }
    const std::vector<Staged>& staged() const { return staged_; }

private:
    std::vector<Staged> staged_;
    int committed_ = 0;
    bool kept_ = false;
    FlushSet flush_;
};

// A new folder that appears whole or not at all: its files are written into
// a hidden folder beside it (`.<name>.new`), flushed with one flush, and the
// hidden folder is then renamed to the final name. A folder of that name
// must not exist yet. Until complete() nothing under the final name exists;
// an unfinished hidden folder of a killed run is removed by the next begin().
class BulkFolder {
public:
    explicit BulkFolder(fs::path folder);
    ~BulkFolder(); // an unfinished folder is removed

    BulkFolder(const BulkFolder&) = delete;
    BulkFolder& operator=(const BulkFolder&) = delete;

    Failure begin();
    // A file of the folder, by name (the name's bytes as they are).
    Failure add(const fs::path& name, QByteArrayView bytes);
    // Streams the file at `source`, which must be a regular file (no link).
    Failure addCopy(const fs::path& name, const fs::path& source);
    // Every file on disk, then the folder under its final name.
    Failure complete();
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_, building_;
    bool done_ = false;
    FlushSet flush_;
};

// The hidden folder a BulkFolder for `folder` is built in.
fs::path bulkFolderBuilding(const fs::path& folder);

} // namespace morrowby
