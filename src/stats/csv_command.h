// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "匯出 CSV 檔案(&C)" of the ranking and report windows: the counts of the
// listed days into a CSV file that the operator names, in Output first.
#include "ui/app_context.h"

#include <QStringList>

namespace morrowby {

inline const QString CsvMenuCaption = QStringLiteral("匯出 CSV 檔案(&C)");

void exportCountsCsv(AppContext& context, const QStringList& listedDays);

} // namespace morrowby
