// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_sums_cache.h"

#include "core/file_error_text.h"
#include "core/native_file.h"
#include "core/plain_file.h"

#include <QByteArray>
#include <cstring>

namespace morrowby {

namespace {

// The file: the magic, a checksum of everything after it, the folders with
// their entries; counts as variable-length numbers (most are small).
constexpr char Magic[8] = {'M', 'B', 'S', 'U', 'M', 'S', '0', '2'};
// Far more than a team keeps over many years; beyond it entries are not
// kept (they are read again when asked for).
constexpr std::size_t MaxEntries = 400000;
// 268,435,456 bytes. `load` passes this as the limit of its read, and a read that fails leaves the
// cache empty.
constexpr qint64 MaxCacheBytes = qint64(256) << 20;

// FNV-1a over eight bytes at a time, then the rest.
quint64 checksum(const char* data, qsizetype size)
{
    quint64 h = 14695981039346656037ull;
    qsizetype i = 0;
    // 20 bytes go in as two words and then four single bytes. `memcpy` is used because `data + i`
    // need not be aligned for a quint64. The words have the byte order of the machine, as have the
    // numbers `put` writes.
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i)
        h = (h ^ quint8(data[i])) * 1099511628211ull;
    return h;
}

template <class T>
void put(QByteArray& out, T value)
{
    // Writes the value as it lies in memory, and `Cursor::take` copies it back the same way.
    // Changing the type of a field on one side only shifts everything read after it.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putNumber(QByteArray& out, long long value)
{
    // Moves the sign to the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Then seven bits go out
    // at a time, lowest first, with the top bit set while more follow: 300 becomes 600 and is
    // written as the two bytes D8 04.
    quint64 v = (quint64(value) << 1) ^ quint64(value >> 63); // small either way
    while (v >= 0x80) {
        out.append(char(v | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

void putText(QByteArray& out, const std::string& text)
{
    put(out, quint32(text.size()));
    out.append(text.data(), qsizetype(text.size()));
}

struct Cursor {
    const char* at;
    const char* end;
    template <class T>
    bool take(T& value)
    {
        // Compares with the bytes left before touching them, so a failed take neither moves `at`
        // nor changes `value`.
        if (end - at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return true;
    }
    bool takeNumber(long long& value)
    {
        quint64 v = 0;
        // At most ten bytes are taken, for shifts 0 to 63. If the tenth still says that more
        // follow, the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at == end)
                return false;
            const quint8 byte = quint8(*at++);
            v |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80)) {
                // Undoes the sign step of `putNumber`: 600 gives 300, and 3 gives 1 ^ -1, which is
                // -2.
                value = (long long)(v >> 1) ^ -(long long)(v & 1);
                return true;
            }
        }
        return false;
    }
    bool takeText(std::string& text)
    {
        quint32 size = 0;
        // The length comes from the file, so it is held against the bytes left before `assign`
        // reads or allocates that much.
        if (!take(size) || end - at < qsizetype(size))
            return false;
        text.assign(at, size);
        at += size;
        return true;
    }
};

bool parse(Cursor c, DaySumsMap& map)
{
    // Fills `map` while it reads, so a false return can leave part of the entries in it. The
    // caller therefore passes a map it can throw away.
    quint32 folders = 0;
    if (!c.take(folders))
        return false;
    for (quint32 f = 0; f < folders; ++f) {
        std::string folder;
        quint32 entries = 0;
        if (!c.takeText(folder) || !c.take(entries))
            return false;
        FolderSums& sums = map[folder];
        for (quint32 e = 0; e < entries; ++e) {
            std::string name;
            CachedSums entry;
            quint8 count = 0;
            // The order of the takes is the order of the puts in `writeEntries`. The limit of 51
            // is tested before `counts` is resized.
            if (!c.takeText(name) || !c.take(entry.size) || !c.take(entry.modifiedNs) || !c.take(entry.inode)
                || !c.take(count) || count > 51)
                return false;
            entry.counts.resize(count);
            for (long long& n : entry.counts)
                if (!c.takeNumber(n))
                    return false;
            sums.insert_or_assign(std::move(name), std::move(entry));
        }
    }
    // Bytes left over mean that the content does not match its own counts, and this fails the
    // parse too.
    return c.at == c.end;
}

Failure writeEntries(const DaySumsMap& map, const fs::path& path)
{
    std::size_t entries = 0;
    for (const auto& [folder, sums] : map)
        entries += sums.size();
    QByteArray body;
    body.reserve(qsizetype(entries * 96 + map.size() * 256 + 64));
    std::size_t written = 0;
    put(body, quint32(map.size()));
    for (const auto& [folder, sums] : map) {
        putText(body, folder);
        // The inner `min` keeps the unsigned subtraction from wrapping. With 399,990 entries
        // written, a folder of 25 keeps 10 and the folders after it keep 0. Those are still
        // written with their name and a zero, because the number of folders already stands at the
        // front.
        const std::size_t keep = std::min(sums.size(), MaxEntries - std::min(written, MaxEntries));
        put(body, quint32(keep));
        std::size_t here = 0;
        for (const auto& [name, entry] : sums) {
            if (here++ == keep)
                break;
            putText(body, name);
            put(body, entry.size);
            put(body, entry.modifiedNs);
            put(body, entry.inode);
            put(body, quint8(entry.counts.size()));
            for (long long n : entry.counts)
                putNumber(body, n);
        }
        written += keep;
    }
    QByteArray out(Magic, sizeof Magic);
    put(out, checksum(body.constData(), body.size()));
    out += body;

    // Beside the file, then renamed over it; not flushed to the disk: a
    // cache torn by a power cut fails its checksum and is read as empty.
    if (auto refused = checkReplaceable(path))
        return refused;
    fs::path beside = path;
    beside += ".new";
    NativeFile file;
    (void)removeFile(beside); // left by a run that ended while writing
    // Each step runs only if the ones before it succeeded, so the rename never puts a half-written
    // file in place, and `failed` holds the first error for the message.
    NativeError failed = file.createExclusive(beside);
    if (!failed)
        failed = file.write(out);
    if (!failed)
        failed = file.close();
    if (!failed)
        failed = replaceFile(beside, path);
    if (failed) {
        (void)removeFile(beside);
        return Error{fileErrorText(QStringLiteral("無法寫入檔案"), path, failed.code)};
    }
    return std::nullopt;
}

} // namespace

DaySumsCache::DaySumsCache() : map_(std::make_shared<DaySumsMap>())
{
}

// Copies the map only while someone else shares it, a save still running included. After the copy
// this cache is the sole owner, so further stores change it in place until the next snapshot.
DaySumsMap& DaySumsCache::writable()
{
    // Readers on other threads may still hold the old entries.
    if (map_.use_count() > 1)
        map_ = std::make_shared<DaySumsMap>(*map_);
    return *map_;
}

// Waits for a running save first, so that it does not read while that thread is replacing the
// file. The old map is let go instead of cleared, since snapshots may still point to it.
void DaySumsCache::load(const fs::path& path)
{
    finishSaving();
    map_ = std::make_shared<DaySumsMap>();
    changed_ = false;
    auto bytes = readPlainFile(path, MaxCacheBytes);
    if (!bytes)
        return;
    Cursor c{bytes->constData(), bytes->constData() + bytes->size()};
    char magic[sizeof Magic];
    quint64 sum = 0;
    // The order of the tests matters: both takes must have moved `c.at` past the magic and the sum
    // before the checksum runs over the rest.
    if (!c.take(magic) || std::memcmp(magic, Magic, sizeof Magic) != 0 || !c.take(sum)
        || checksum(c.at, c.end - c.at) != sum)
        return;
    DaySumsMap map;
    if (parse(c, map))
        *map_ = std::move(map);
}

// Destroying a thread that is still joinable would end the program.
DaySumsCache::~DaySumsCache()
{
    finishSaving();
}

void DaySumsCache::finishSaving()
{
    if (saving_.joinable())
        saving_.join();
}

// Writes on the calling thread. After a failure `changed_` keeps its value, so a caller that asks
// `changed()` can try again.
Failure DaySumsCache::save(const fs::path& path)
{
    finishSaving();
    auto failed = writeEntries(*map_, path);
    if (!failed)
        changed_ = false;
    return failed;
}

// The thread gets its own hold on the entries and a copy of the path, so it touches no member of
// the cache and stores may go on meanwhile. `changed_` is cleared before the outcome is known and
// stays false if the write fails. The wait comes first because assigning to a `std::thread` that
// is still joinable ends the program.
void DaySumsCache::saveInBackground(const fs::path& path)
{
    finishSaving();
    changed_ = false;
    saving_ = std::thread([entries = snapshot(), path] { (void)writeEntries(*entries, path); });
}

const FolderSums* DaySumsCache::folder(const DaySumsMap& map, const std::string& folder)
{
    const auto it = map.find(folder);
    return it == map.end() ? nullptr : &it->second;
}

// `count` must match exactly: an entry with 20 counts serves neither a request for 10 nor one for
// 25. The pointer leads into the map, so the caller must hold the snapshot for as long as it uses
// the counts.
const std::vector<long long>* DaySumsCache::find(const FolderSums* folder, const std::string& name,
                                                 const FileStamp& stamp, int count)
{
    if (!folder || !stamp.exists)
        return nullptr;
    const auto it = folder->find(name);
    if (it == folder->end())
        return nullptr;
    const CachedSums& e = it->second;
    if (e.size != stamp.size || e.modifiedNs != stamp.modifiedNs || e.inode != stamp.inode
        || int(e.counts.size()) != count)
        return nullptr;
    return &e.counts;
}

void DaySumsCache::store(const std::string& folder, const std::string& name, const FileStamp& stamp,
                         std::vector<long long> counts)
{
    writable()[folder].insert_or_assign(name, CachedSums{stamp.size, stamp.modifiedNs, stamp.inode, std::move(counts)});
    changed_ = true;
}

std::size_t DaySumsCache::size() const
{
    std::size_t n = 0;
    for (const auto& [folder, sums] : *map_)
        n += sums.size();
    return n;
}

} // namespace morrowby
