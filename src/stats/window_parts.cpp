// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/window_parts.h"

#include "ui/style_pictures.h"
#include "ui/busy_cursor.h"
#include "ui/ui_units.h"
#include "stats/rank_captions.h"
#include "core/question_rise.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <type_traits>

namespace morrowby {

// Builds and updates the small parts that windows share: picture buttons, spoken names for ranked
// rows, the Excel menu, the frame around an export and the rise mark on a count box. New widgets
// are children of the widget passed in, so Qt deletes them with it. The rise mark is remembered
// only as a named child of its box, which lets showRise run again on the same box.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& caption, int pixmap)
{
    auto* b = new QToolButton(parent);
    b->setFocusPolicy(Qt::TabFocus); // Tab reaches it; a click leaves the focus
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(styleIcon(QStyle::StandardPixmap(pixmap)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFont(mingFont(9));
    return b;
}

// The name is built from the label's present text, so this must run after the text is set and
// again when it changes.
void nameRankedRow(int k, QLabel* question, QLineEdit* count)
{
    const QString rank = rankCaption(k);
    count->setAccessibleName(rank + QStringLiteral(" 次數"));
    const QString text = question->text();
    question->setAccessibleName(text.isEmpty() ? rank + QStringLiteral(" 問題")
                                               : QStringLiteral("%1 問題：%2").arg(rank, text));
}

ExcelMenu buildExcelMenu(QWidget* parent)
{
    ExcelMenu m;
    m.mnuExcel = new QMenu(QStringLiteral("Excel"), parent);
    m.mnuExcel->setObjectName(QStringLiteral("mnuExcel"));
    m.mnuNewSheet = m.mnuExcel->addAction(QStringLiteral("(&A)使用新的工作表"));
    m.mnuNewSheet->setObjectName(QStringLiteral("mnuNewSheet"));
    m.mnuOldSheet = m.mnuExcel->addAction(QStringLiteral("(&S)使用上一次的工作表"));
    m.mnuOldSheet->setObjectName(QStringLiteral("mnuOldSheet"));
    m.mnuNewBook = m.mnuExcel->addAction(QStringLiteral("(&Q)匯出報表.新增至新的活頁簿"));
    m.mnuNewBook->setObjectName(QStringLiteral("mnuNewBook"));
    return m;
}

// runExport passes context.office on to the exports, so a change of its type stops the build here.
static_assert(std::is_same_v<decltype(AppContext::office), ApplicationFactory>,
              "the context's office is the exports' application factory");

void runExport(AppContext& context, const std::function<void(const ExportSetting&)>& run)
{
    // Both objects last until `run` returns or throws; `prompts` is destroyed first.
    OverrideCursor wait(Qt::WaitCursor);
    CursorFreePrompts prompts(context.prompts);
    run(ExportSetting{context.folder, prompts, context.office});
}

void showRise(QLineEdit* box, const std::optional<Rise>& rise, const QString& day)
{
    auto* mark = box->findChild<QLabel*>(QStringLiteral("labRise"), Qt::FindDirectChildrenOnly);
    if (!rise) {
        // Without a mark this function has set nothing on the box, so its margins and tooltip are
        // left alone.
        if (mark) {
            mark->hide();
            box->setTextMargins(0, 0, 0, 0);
            box->setToolTip(QString());
            box->setAccessibleDescription(QString());
        }
        return;
    }
    if (!mark) {
        mark = new QLabel(QStringLiteral("↑"), box);
        mark->setObjectName(QStringLiteral("labRise"));
        mark->setFont(box->font());
        mark->setStyleSheet(QStringLiteral("color: red"));
        mark->setAlignment(Qt::AlignCenter);
    }
    // Four spare pixels are added to the arrow: in a box 100 wide, an arrow of 8 gives width 12
    // and starts at 86, two pixels short of the right edge. A later resize of the box does not
    // move it until the next call.
    const int width = mark->fontMetrics().horizontalAdvance(mark->text()) + 4;
    mark->setGeometry(box->width() - width - 2, 0, width, box->height());
    // The right margin keeps the count from running under the arrow.
    box->setTextMargins(0, 0, width, 0);
    const QString tip = riseTip(*rise, day);
    box->setToolTip(tip);
    box->setAccessibleDescription(tip);
    mark->setToolTip(tip);
    mark->setAccessibleName(tip);
    // Needed for a new label in a window already visible, and for one hidden by an earlier call
    // without a rise.
    mark->show();
}

} // namespace morrowby
