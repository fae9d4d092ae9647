// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_stamp.h"

#include "core/native_file.h"

namespace morrowby {

// Both overloads rest on one nativeStatus call that does not follow links; any failure of it, not
// just a missing file, gives the empty stamp.
FileStamp fileStamp(const fs::path& path)
{
    return fileStamp(path.c_str());
}

FileStamp fileStamp(const NativePathChar* path)
{
    NativeStatus st;
    if (nativeStatus(path, st))
        return {};
    return FileStamp{true, st.device, st.inode, st.size, st.modifiedNs};
}

} // namespace morrowby
