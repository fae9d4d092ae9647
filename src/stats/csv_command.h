// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "匯出 CSV 檔案(&C)" of the ranking and report windows: the counts of the
// listed days into a CSV file that the operator names, in Output first.
#include "ui/app_context.h"
#include "stats/counts_csv.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace morrowby {

inline const QString CsvMenuCaption = QStringLiteral("匯出 CSV 檔案(&C)");

void exportCountsCsv(AppContext& context, const QStringList& listedDays);

// The same for days read from several desks: `gather` reads them once the
// file is named (nothing when the operator cancelled) and gives the rows and
// the message that names what was left out.
struct GatheredCsv {
    std::vector<CsvDay> days;
    QString unread;
};
void exportGatheredCsv(AppContext& context, const QStringList& listedDays,
                       const std::function<std::optional<GatheredCsv>()>& gather);

} // namespace morrowby
