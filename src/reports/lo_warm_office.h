// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The office kept ready between exports (WarmOffice of lo_spreadsheet.h)
// and the application each export gets from it.
#include "reports/lo_spreadsheet.h"

namespace morrowby::lo {

// The office process behind an application lent by a warm office; 0 for
// any other application.
qint64 leasedProcessId(const Application& app);

} // namespace morrowby::lo
