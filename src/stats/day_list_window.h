// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the multi-day ranking (frm10Score) and the per-day report (frmFormat)
// both are: a fixed dialog in which the operator lists day files (fleFile,
// its popup mnuSel with mnuAdd, the list lstS), presses "開始計算", exports
// through the "匯入Excle" popup or leaves with "返回"; the progress bar pb
// and the hidden list File1 of the workbooks archived so far; "圖表" shows
// the window's result as a chart that follows every computation, and the
// popup's last entry writes the listed days as a CSV file. Each window adds
// its own controls and says what its computation, chart and exports do.
#include "ui/app_context.h"
#include "stats/window_parts.h"

#include <QDialog>
#include <QPointer>

class QListWidget;
class QProgressBar;
class QToolButton;

namespace morrowby {

class DaySelection;
class FileListBox;
class frmChart;

class DayListWindow : public QDialog {
    Q_OBJECT
public:
    FileListBox* fleFile() const;
    QListWidget* lstS() const;
    QMenu* mnuSel() const;
    QAction* mnuAdd() const;
    QToolButton* cmdCul() const { return cmdCul_; }
    QToolButton* cmdExcle() const { return cmdExcle_; }
    QToolButton* cmdQuit() const { return cmdQuit_; }
    QProgressBar* pb() const { return pb_; }
    FileListBox* File1() const { return file1_; }
    const ExcelMenu& excelMenu() const { return excel_; }
    QToolButton* cmdChart() const { return cmdChart_; }
    QAction* mnuCsv() const { return mnuCsv_; } // "匯出 CSV 檔案(&C)"
    frmChart* chartWindow() const;

    // The "匯入Excle" entries mnuNewSheet, mnuOldSheet and mnuNewBook.
    virtual void exportNewSheet() = 0;
    virtual void exportOldSheet() = 0;
    virtual void exportNewBook() = 0;
    // "匯出 CSV 檔案(&C)": the counts of the listed days, one row per day and question.
    void exportCsv();
    // "圖表": opens the chart window, or brings it to the front drawn anew.
    void showChart();

protected:
    // `archiveFolder`: where the window's exports archive workbooks (File1).
    DayListWindow(AppContext& context, fs::path archiveFolder, QWidget* parent);

    // Creates the shared controls on `surface`, after the window's own (the
    // keyboard follows that order); the window places them.
    void buildDayList(QWidget* surface);
    // "開始計算".
    virtual void compute() = 0;
    // Draws the window's result; false when there is nothing to draw (the
    // window has told the operator why). `tellUnread`: name the day files
    // that could not be read.
    virtual bool drawChart(frmChart& chart, bool tellUnread) = 0;
    // After a computation: an open chart follows it.
    void redrawChart();
    // "返回" hides the window (the ranking's stays for the run): its chart goes with it.
    void hideEvent(QHideEvent* event) override;

    DaySelection& selection() const { return *selection_; }
    // Points fleFile at the report folder and File1 at the archive again.
    void refreshLists();
    int archivedWorkbooks() const;
    void rereadArchive();
    // The busy sign: 1 to 100, twice.
    void runProgress();

    AppContext& ctx_;

private:
    fs::path archiveFolder_;
    DaySelection* selection_ = nullptr;
    QToolButton* cmdCul_ = nullptr;
    QToolButton* cmdExcle_ = nullptr;
    QToolButton* cmdQuit_ = nullptr;
    QProgressBar* pb_ = nullptr;
    FileListBox* file1_ = nullptr;
    ExcelMenu excel_;
    QToolButton* cmdChart_ = nullptr;
    QAction* mnuCsv_ = nullptr;
    QPointer<frmChart> chart_;
};

} // namespace morrowby
