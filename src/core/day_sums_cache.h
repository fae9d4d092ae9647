// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The counts of each day file read, kept in this desk's Temp between runs,
// so that a repeated ranking over many desks reads only the files that
// changed. An entry holds for one path as long as the file there has the
// same size, modification time and inode; anything else is read again. A
// cache file that is missing, damaged (its checksum tells) or of another
// version is taken as empty: it only ever saves work, so it is replaced
// without waiting for the disk.
#include "core/file_stamp.h"
#include "core/result.h"

#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace morrowby {

inline const QString DaySumsCacheName = QStringLiteral("day-sums.cache");

struct CachedSums {
    qint64 size = 0, modifiedNs = 0;
    quint64 inode = 0;
    std::vector<long long> counts; // of the first counts.size() records
};

// By file name within one folder, and by folder ("<report folder>/").
using FolderSums = std::unordered_map<std::string, CachedSums>;
using DaySumsMap = std::unordered_map<std::string, FolderSums>;

class DaySumsCache {
public:
    DaySumsCache();
    ~DaySumsCache(); // waits for a save in the background
    DaySumsCache(const DaySumsCache&) = delete;
    DaySumsCache& operator=(const DaySumsCache&) = delete;

    // Takes the entries of the file at `path`; a file that cannot be taken leaves the cache empty.
    void load(const fs::path& path);
    // Replaces the file at `path` whole with the entries.
    Failure save(const fs::path& path);
    // The same on a thread of its own, so that a ranking shows its result
    // without waiting for the cache; a failure only costs the next reading
    // its speed. The next save, a load and the cache's end wait for it.
    void saveInBackground(const fs::path& path);
    void finishSaving();

    // The entries as they are now, for readers on other threads; a later
    // store does not change what they see.
    std::shared_ptr<const DaySumsMap> snapshot() const { return map_; }
    // The entries of one folder, or nothing.
    static const FolderSums* folder(const DaySumsMap& map, const std::string& folder);
    // The counts of the first `count` records of the file `name` with `stamp`, or nothing.
    static const std::vector<long long>* find(const FolderSums* folder, const std::string& name, const FileStamp& stamp,
                                              int count);
    void store(const std::string& folder, const std::string& name, const FileStamp& stamp,
               std::vector<long long> counts);
    std::size_t size() const;
    // Whether entries were stored since the cache was taken or saved.
    bool changed() const { return changed_; }

private:
    DaySumsMap& writable();
    std::shared_ptr<DaySumsMap> map_;
    bool changed_ = false;
    std::thread saving_;
};

} // namespace morrowby
