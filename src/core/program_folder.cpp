#include "program_folder.h"

namespace morrowby {

fs::path toPath(const QString& text)
{
    return fs::path(text.toStdU16String());
}

QString toQString(const fs::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

} // namespace morrowby
