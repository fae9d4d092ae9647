// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_sums_cache.h"

#include "core/atomic_file.h"
#include "core/plain_file.h"

#include <cstring>

namespace morrowby {

namespace {

constexpr char Magic[8] = {'M', 'B', 'S', 'U', 'M', 'S', '0', '1'};
// Far more than ten desks keep over ten years; beyond it the entries not
// used in this run are dropped.
constexpr std::size_t MaxEntries = 400000;
constexpr qint64 MaxCacheBytes = qint64(256) << 20;

template <class T>
void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

struct Cursor {
    const char* at;
    const char* end;
    template <class T>
    bool take(T& value)
    {
        if (end - at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return true;
    }
};

} // namespace

DaySumsCache::DaySumsCache() : map_(std::make_shared<DaySumsMap>())
{
}

DaySumsMap& DaySumsCache::writable()
{
    // Readers on other threads may still hold the old entries.
    if (map_.use_count() > 1)
        map_ = std::make_shared<DaySumsMap>(*map_);
    return *map_;
}

void DaySumsCache::load(const fs::path& path)
{
    map_ = std::make_shared<DaySumsMap>();
    auto bytes = readPlainFile(path, MaxCacheBytes);
    if (!bytes)
        return;
    // The magic is read through the cursor as every field is: GCC under
    // AddressSanitizer takes an empty QByteArray's one-byte data for the
    // buffer and flags any offset added to it outside a bounds check.
    Cursor c{bytes->constData(), bytes->constData() + bytes->size()};
    char magic[sizeof Magic];
    if (!c.take(magic) || std::memcmp(magic, Magic, sizeof Magic) != 0)
        return;
    DaySumsMap map;
    while (c.at != c.end) {
        quint32 pathSize = 0, count = 0;
        CachedSums entry;
        if (!c.take(pathSize) || c.end - c.at < qsizetype(pathSize))
            return;
        std::string file(c.at, pathSize);
        c.at += pathSize;
        if (!c.take(entry.size) || !c.take(entry.modifiedNs) || !c.take(entry.inode) || !c.take(count) || count > 51
            || c.end - c.at < qsizetype(count * sizeof(long long)))
            return;
        entry.counts.resize(count);
        for (long long& n : entry.counts)
            c.take(n);
        map.insert_or_assign(std::move(file), std::move(entry));
    }
    *map_ = std::move(map);
}

Failure DaySumsCache::save(const fs::path& path) const
{
    QByteArray out(Magic, sizeof Magic);
    std::size_t written = 0;
    for (const bool usedPass : {true, false})
        for (const auto& [file, entry] : *map_) {
            if (entry.used != usedPass || (!usedPass && written >= MaxEntries))
                continue;
            put(out, quint32(file.size()));
            out.append(file.data(), qsizetype(file.size()));
            put(out, entry.size);
            put(out, entry.modifiedNs);
            put(out, entry.inode);
            put(out, quint32(entry.counts.size()));
            out.append(reinterpret_cast<const char*>(entry.counts.data()),
                       qsizetype(entry.counts.size() * sizeof(long long)));
            ++written;
        }
    return writeFileAtomically(path, out);
}

const std::vector<long long>* DaySumsCache::find(const DaySumsMap& map, const std::string& path, const FileStamp& stamp,
                                                 int count)
{
    const auto it = map.find(path);
    if (it == map.end() || !stamp.exists)
        return nullptr;
    const CachedSums& e = it->second;
    if (e.size != stamp.size || e.modifiedNs != stamp.modifiedNs || e.inode != stamp.inode
        || int(e.counts.size()) != count)
        return nullptr;
    return &e.counts;
}

void DaySumsCache::store(const std::string& path, const FileStamp& stamp, std::vector<long long> counts)
{
    writable().insert_or_assign(path, CachedSums{stamp.size, stamp.modifiedNs, stamp.inode, std::move(counts), true});
}

void DaySumsCache::markUsed(const std::string& path)
{
    const auto it = map_->find(path);
    if (it == map_->end() || it->second.used)
        return;
    writable()[path].used = true;
}

} // namespace morrowby
