// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The LibreOffice layer is a library of its own (libmorrowby_office.so, with
// the office's UNO runtime behind it), opened at the first export: the
// functions of lo_spreadsheet.h reach it through this table.
#include "reports/lo_spreadsheet.h"

namespace morrowby {

struct OfficeEntry {
    QString (*findSoffice)(const LibreOfficeOptions&);
    std::unique_ptr<Application> (*startLibreOffice)(const LibreOfficeOptions&);
    qint64 (*libreOfficeProcessId)(const Application&);
    void (*watchOfficeFiles)(NativeWatcher);
    std::unique_ptr<WarmOffice> (*makeWarmOffice)(LibreOfficeOptions, int);
};

inline constexpr char OfficeLibraryName[] = "morrowby_office";
inline constexpr char OfficeEntrySymbol[] = "morrowby_office_entry";

} // namespace morrowby
