// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one symbol that libmorrowby_office.so exports.
#include "reports/office_library.h"

extern "C" __attribute__((visibility("default"))) const morrowby::OfficeEntry* morrowby_office_entry()
{
    static const morrowby::OfficeEntry entry{&morrowby::findSoffice, &morrowby::startLibreOffice,
                                             &morrowby::libreOfficeProcessId, &morrowby::watchOfficeFiles,
                                             &morrowby::makeWarmOffice};
    return &entry;
}
