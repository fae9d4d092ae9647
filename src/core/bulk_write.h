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
// Copies written in place (the backup into Temp) take the same single flush:
// each copy under its final name, then one flush of the data and one of the
// folder.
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
    BulkReplace() = default;
    ~BulkReplace(); // new files that were not renamed are removed
    BulkReplace(const BulkReplace&) = delete;
    BulkReplace& operator=(const BulkReplace&) = delete;

    // Writes `bytes` beside `target`; the target does not change.
    Failure add(const fs::path& target, QByteArrayView bytes);
    // Flushes every new file to disk.
    Failure flush() { return flush_.flushData(); }
    // Renames every new file over its target, in the order added, and
    // flushes the folders. `step` is called after each rename. On a failed
    // rename the files renamed before it stay new, the rest old.
    Failure commit(const std::function<void(int done)>& step = {});
    // Removes the new files; no target changes.
    void discard();
    int size() const { return int(staged_.size()); }
    int committed() const { return committed_; }

private:
    struct Staged {
        fs::path target, staged;
    };
    std::vector<Staged> staged_;
    int committed_ = 0;
    FlushSet flush_;
};

// Copies written under their final names (older files of the same names are
// replaced); one flush at the end puts all of them on disk.
class BulkCopies {
public:
    Failure add(const fs::path& target, QByteArrayView bytes);
    // Streams the file at `source`, which must be a regular file (no link).
    Failure addCopy(const fs::path& target, const fs::path& source);
    Failure flush();

private:
    FlushSet flush_;
};

} // namespace morrowby
