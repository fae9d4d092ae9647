// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_records_reader.h"

#include "core/day_file_bytes.h"
#include "core/plain_file.h"

#include <algorithm>

namespace morrowby {

Failure DayRecordsReader::read(const fs::path& path, int count)
{
    latest_ = kept_ == 0 ? 1 : 0;
    Slot& slot = slots_[latest_];
    slot.fast = false;
    slot.records.clear();
    slot.spans.size = 0;
    if (auto failed = readPlainFile(path, DayFileByteLimit, slot.bytes))
        return failed;
    count = std::clamp(count, 0, TableCapacity);
    KnownRecords known;
    if (kept_ >= 0 && slots_[kept_].fast)
        known = {slots_[kept_].bytes, &slots_[kept_].spans};
    if (splitWrittenRecords(slot.bytes, count, slot.spans, known)) {
        slot.fast = true;
        return std::nullopt;
    }
    slot.spans.size = 0;
    DayFileContent content = parseDayFile(slot.bytes, toQString(path.filename()), count);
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
