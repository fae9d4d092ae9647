// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Small pieces that the statistics windows build alike (the pieces every
// window shares are in ui/widget_parts.h).
#include "ui/painted_background.h"
#include "ui/widget_parts.h"
#include "ui/app_context.h"
#include "reports/export_steps.h"

#include <QAction>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;

namespace morrowby {

struct Rise;

// A button with a picture above its caption.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& caption, int pixmap);

// Names ranked row k (0 .. 9) for a screen reader: the count box "第一名 次數"
// and the question label "第一名 問題：<its text>", read by that name. Called
// whenever the row's text changes.
void nameRankedRow(int k, QLabel* question, QLineEdit* count);

// The "匯入Excle" popup: mnuExcel with its three entries.
struct ExcelMenu {
    QMenu* mnuExcel = nullptr;
    QAction* mnuNewSheet = nullptr;
    QAction* mnuOldSheet = nullptr;
    QAction* mnuNewBook = nullptr;
};
ExcelMenu buildExcelMenu(QWidget* parent);

// A count that rises far above its usual gets "↑" after it (a label
// labRise inside the box) and the reason as the box's tooltip; without a
// rise the box is as it was. `day` names the day in the tooltip.
void showRise(QLineEdit* box, const std::optional<Rise>& rise, const QString& day);

// Runs one export of a statistics window under the busy cursor, with the
// run's office and prompts that give the arrow back while a box is up.
void runExport(AppContext& context, const std::function<void(const ExportSetting&)>& run);

} // namespace morrowby
