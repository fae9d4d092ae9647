// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_records_reader.h"

#include "core/day_file_bytes.h"
#include "core/native_file.h"
#include "core/plain_file.h"

#include <algorithm>
#include <cerrno>

namespace morrowby {

namespace {

// The message of a file that is not what it should be, asked of the file only
// now: a folder, a pipe or a device, or a regular file that failed otherwise.
Error notReadable(const NativeFile& file, const NativePathChar* path, NativeError e)
{
    NativeStatus st;
    if (file.status(st) || st.kind != FileKind::Regular)
        return openingError(fs::path(path), NativeError{NotRegularFileError}, Links::Refuse);
    return readingError(fs::path(path), e);
}

} // namespace

Failure DayRecordsReader::read(const fs::path& path, int count)
{
    return read(path.c_str(), count);
}

Failure DayRecordsReader::read(const NativePathChar* path, int count)
{
    latest_ = kept_ == 0 ? 1 : 0;
    Slot& slot = slots_[latest_];
    slot.fast = false;
    slot.records.clear();
    slot.spans.size = 0;
    slot.size = 0;
    count = std::clamp(count, 0, TableCapacity);

    // Three calls for a day file: open, one read, close. What stands at the
    // name is asked only when something is amiss: a pipe or a folder refuses
    // the positioned read by itself (and the opening never waits on a pipe
    // or a device), a regular file of the written form is read whole when
    // its first read ends short at the end of a line.
    NativeFile file;
    if (const NativeError e = file.openForQuickReading(path))
        return openingError(fs::path(path), e, Links::Refuse);
    const auto readOn = [&](bool toTheEnd) -> Failure {
        while (true) {
            if (slot.size == slot.bytes.size()) {
                if (slot.bytes.size() > DayFileByteLimit) {
                    NativeStatus st;
                    return tooLargeError(fs::path(path), file.status(st) ? -1 : st.size);
                }
                slot.bytes.resize(std::clamp<qsizetype>(slot.bytes.size() * 2, 4096, DayFileByteLimit + 1));
            }
            const qint64 room = slot.bytes.size() - slot.size;
            qint64 got = 0;
            if (const NativeError e = file.readOnceAt(slot.size, slot.bytes.data() + slot.size, room, got))
                return notReadable(file, path, e);
            slot.size += qsizetype(got);
            if (got == 0 || (!toTheEnd && got < room && slot.bytes[slot.size - 1] == '\n'))
                return std::nullopt;
        }
    };
    if (auto failed = readOn(false))
        return failed;
    KnownRecords known;
    if (kept_ >= 0 && slots_[kept_].fast)
        known = {slots_[kept_].file(), &slots_[kept_].spans};
    if (slot.size > 0 && splitWrittenRecords(slot.file(), count, slot.spans, known)) {
        slot.fast = true;
        return std::nullopt;
    }
    // Anything else is the full parser's, on the whole of a regular file.
    slot.spans.size = 0;
    if (auto failed = readOn(true))
        return failed;
    NativeStatus st;
    if (const NativeError e = file.status(st))
        return readingError(fs::path(path), e);
    if (st.kind != FileKind::Regular)
        return openingError(fs::path(path), NativeError{NotRegularFileError}, Links::Refuse);
    DayFileContent content = parseDayFile(slot.file(), toQString(fs::path(path).filename()), count);
    slot.records = std::move(content.records);
    return content.problem;
}
int DayRecordsReader::size() const
{
    const Slot& slot = slots_[latest_];
    return slot.fast ? slot.spans.size : int(slot.records.size());
}

CountValue DayRecordsReader::count(int i) const
{
    const Slot& slot = slots_[latest_];
    return slot.fast ? slot.spans.count[i] : slot.records[size_t(i)].count;
}

void DayRecordsReader::keep()
{
    kept_ = latest_;
}

QString DayRecordsReader::keptNumber(int i) const
{
    const Slot& slot = slots_[kept_];
    return slot.fast ? decodeWrittenText(slot.bytes, slot.spans.number[i]) : slot.records[size_t(i)].number;
}

QString DayRecordsReader::keptText(int i) const
{
    const Slot& slot = slots_[kept_];
    return slot.fast ? decodeWrittenText(slot.bytes, slot.spans.text[i]) : slot.records[size_t(i)].text;
}

} // namespace morrowby
