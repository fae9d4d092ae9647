#include "day_file_bytes.h"

#include "plain_file.h"

namespace morrowby {

Failure readDayFileBytes(const fs::path& path, QByteArray& bytes)
{
    return readPlainFile(path, DayFileByteLimit, bytes);
}

Result<QByteArray> readDayFileBytes(const fs::path& path)
{
    return readPlainFile(path, DayFileByteLimit);
}

} // namespace morrowby
