// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/day_file_access.h"

#include "core/file_error_text.h"
#include "core/native_file.h"

#include <QDir>

namespace morrowby {

// Reads the desks' folders straight from the disk. Listing a folder and reading a template turn a
// failure into an Error, while a day file's failure is the one the caller's reader gives. Stamps
// come from an object that opens its folder once and then asks for names relative to that handle,
// so one object serves all names of a folder.
Result<QStringList> DayFileAccess::listDays(const fs::path& report)
{
    // Opening the folder tells a missing folder from one that may not be read.
    NativeFile folder;
    if (const NativeError failed = folder.openFolder(report))
        return Error{fileErrorText(QStringLiteral("無法讀取資料夾"), report, failed.code)};
    const QDir listing(toQString(report), QStringLiteral("*.sco"), QDir::Name, QDir::Files);
    return listing.entryList();
}

Result<QStringList> DayFileAccess::questionTexts(const fs::path& templateFile)
{
    auto records = readDayFile(templateFile);
    if (!records)
        return Error{records.error()};
    QStringList texts;
    for (const DayRecord& r : *records)
        texts << r.text;
    return texts;
}

namespace {

class NativeStamps : public DayFileAccess::FolderStamps {
public:
    explicit NativeStamps(const NativePath& folder) : folder_(folder) { open_ = !handle_.openFolder(fs::path(folder)); }

    FileStamp stamp(const NativePath& name) override
    {
        // Without the handle the file is asked for by its full path. Joining the strings needs the
        // "/" at the end of `folder_`: "/r/Report/" and "a.sco" give "/r/Report/a.sco".
        if (!open_)
            return fileStamp((folder_ + name).c_str());
        NativeStatus st;
        if (handle_.statusOf(name.c_str(), st))
            return {};
        return FileStamp{true, st.device, st.inode, st.size, st.modifiedNs};
    }

private:
    NativePath folder_;
    NativeFile handle_;
    bool open_ = false;
};

} // namespace

std::unique_ptr<DayFileAccess::FolderStamps> DayFileAccess::stampsOf(const NativePath& folder)
{
    return std::make_unique<NativeStamps>(folder);
}

Failure DayFileAccess::read(DayRecordsReader& reader, const NativePath& path, int count)
{
    return reader.read(path.c_str(), count);
}

} // namespace morrowby
