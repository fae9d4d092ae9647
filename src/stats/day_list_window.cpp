// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/day_list_window.h"

#include "ui/day_selection.h"
#include "ui/file_list_box.h"
#include "ui/widget_parts.h"
#include "stats/csv_command.h"
#include "stats/frmChart.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

namespace morrowby {

DayListWindow::DayListWindow(AppContext& context, fs::path archiveFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(context), archiveFolder_(std::move(archiveFolder))
{
}

void DayListWindow::buildDayList(QWidget* surface)
{
    selection_ = new DaySelection(surface, this);
    cmdCul_ = pictureButton(surface, QStringLiteral("cmdCul"), QStringLiteral("開始計算"), QStyle::SP_MediaPlay);
    cmdExcle_ = pictureButton(surface, QStringLiteral("cmdExcle"), QStringLiteral("匯入Excle"),
                              QStyle::SP_FileDialogDetailedView);
    cmdQuit_ = pictureButton(surface, QStringLiteral("cmdQuit"), QStringLiteral("返回"), QStyle::SP_ArrowBack);
    cmdChart_
        = pictureButton(surface, QStringLiteral("cmdChart"), QStringLiteral("圖表"), QStyle::SP_FileDialogContentsView);
    pb_ = progressStrip(surface);

    // Only its count and its refresh matter: the exports name the next
    // archived workbook by the number of workbooks in the archive folder.
    file1_ = new FileListBox(QStringLiteral("*.xls"), surface);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->hide();

    excel_ = buildExcelMenu(this);
    connect(cmdCul_, &QToolButton::clicked, this, [this] { compute(); });
    connect(cmdExcle_, &QToolButton::clicked, this, [this] { excel_.mnuExcel->popup(QCursor::pos()); });
    connect(cmdQuit_, &QToolButton::clicked, this, &QDialog::accept);
    connect(excel_.mnuNewSheet, &QAction::triggered, this, [this] { exportNewSheet(); });
    connect(excel_.mnuOldSheet, &QAction::triggered, this, [this] { exportOldSheet(); });
    connect(excel_.mnuNewBook, &QAction::triggered, this, [this] { exportNewBook(); });
    excel_.mnuExcel->addSeparator();
    mnuCsv_ = excel_.mnuExcel->addAction(CsvMenuCaption);
    mnuCsv_->setObjectName(QStringLiteral("mnuCsv"));
    connect(mnuCsv_, &QAction::triggered, this, &DayListWindow::exportCsv);
    connect(cmdChart_, &QToolButton::clicked, this, &DayListWindow::showChart);
}

FileListBox* DayListWindow::fleFile() const
{
    return selection_->fleFile();
}

QListWidget* DayListWindow::lstS() const
{
    return selection_->lstS();
}

QMenu* DayListWindow::mnuSel() const
{
    return selection_->mnuSel();
}

QAction* DayListWindow::mnuAdd() const
{
    return selection_->mnuAdd();
}

void DayListWindow::refreshLists()
{
    selection_->fleFile()->setFolder(ctx_.folder.report());
    rereadArchive();
}

int DayListWindow::archivedWorkbooks() const
{
    return file1_->count();
}

void DayListWindow::rereadArchive()
{
    file1_->setFolder(archiveFolder_);
}

frmChart* DayListWindow::chartWindow() const
{
    return chart_.data();
}

void DayListWindow::exportCsv()
{
    exportCountsCsv(ctx_, selection_->days());
}

void DayListWindow::showChart()
{
    if (!chart_)
        chart_ = new frmChart(ctx_.prompts, windowTitle() + QStringLiteral(" 圖表"), this);
    if (!drawChart(*chart_, true))
        return;
    chart_->bringToFront();
}

void DayListWindow::redrawChart()
{
    if (chart_)
        drawChart(*chart_, false);
}

void DayListWindow::hideEvent(QHideEvent* event)
{
    if (chart_)
        chart_->hide();
    QDialog::hideEvent(event);
}

void DayListWindow::runProgress()
{
    runProgressTwice(pb_);
}

} // namespace morrowby
