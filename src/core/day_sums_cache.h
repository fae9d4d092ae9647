// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The counts of each day file read, kept in this desk's Temp between runs,
// so that a repeated ranking over many desks reads only the files that
// changed. An entry holds for one path as long as the file there has the
// same size, modification time and inode; anything else is read again. A
// cache file that is missing, damaged or of another version is taken as
// empty: it only ever saves work.
#include "core/file_stamp.h"
#include "core/result.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace morrowby {

inline const QString DaySumsCacheName = QStringLiteral("day-sums.cache");

struct CachedSums {
    qint64 size = 0, modifiedNs = 0;
    quint64 inode = 0;
    std::vector<long long> counts; // of the first counts.size() records
    bool used = false;             // looked up or stored in this run
};

using DaySumsMap = std::unordered_map<std::string, CachedSums>;

class DaySumsCache {
public:
    DaySumsCache();

    // Takes the entries of the file at `path`; a file that cannot be taken leaves the cache empty.
    void load(const fs::path& path);
    // Replaces the file at `path` whole with the entries, those of this run first.
    Failure save(const fs::path& path) const;

    // The entries as they are now, for readers on other threads; a later
    // store does not change what they see.
    std::shared_ptr<const DaySumsMap> snapshot() const { return map_; }
    // The counts of the first `count` records of the file with `stamp`, or nothing.
    static const std::vector<long long>* find(const DaySumsMap& map, const std::string& path, const FileStamp& stamp,
                                              int count);
    void store(const std::string& path, const FileStamp& stamp, std::vector<long long> counts);
    // Marks an entry found through a snapshot as used in this run.
    void markUsed(const std::string& path);
    std::size_t size() const { return map_->size(); }

private:
    DaySumsMap& writable();
    std::shared_ptr<DaySumsMap> map_;
};

} // namespace morrowby
