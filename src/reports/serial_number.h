// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The name proposed for an archived workbook: the number of workbooks already
// in the archive folder as three digits (000, 007, 042, 123). From 1000
// workbooks on there is no proposal (the empty text), and so there is for a
// negative count, which no folder has.
#include <QString>

namespace morrowby {

QString serialNumber(int archivedWorkbooks);

} // namespace morrowby
