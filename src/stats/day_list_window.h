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
#include "stats/chart_view.h"
#include "ui/app_context.h"
#include "stats/window_parts.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace morrowby {

class DaySelection;
class FileListBox;
class TeamView;
struct ReadProgress;
struct SourceListing;
struct TeamRead;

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
    QDialog* chartWindow() const;
    // 資料來源: 本機, each other desk, 全部; "其他台…" opens 其他台設定.
    QLabel* labSource() const { return labSource_; }
    QComboBox* cboSource() const { return cboSource_; }
    QPushButton* cmdDesks() const { return cmdDesks_; }
    // "取消" in place of "開始計算" while other desks are read.
    QToolButton* cmdCancel() const { return cmdCancel_; }
    bool isReading() const { return reading_ != nullptr; }
    // Ends the reading in progress; the window shows what it showed before.
    void cancelReading();
    void editDesks();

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
    ~DayListWindow() override;

    // Creates the shared controls on `surface`, after the window's own (the
    // keyboard follows that order); the window places them.
    void buildDayList(QWidget* surface);
    // "開始計算".
    virtual void compute() = 0;
    // Draws the window's result; false when there is nothing to draw (the
    // window has told the operator why). `tellUnread`: name the day files
    // that could not be read.
    virtual bool drawChart(ChartView& chart, bool tellUnread) = 0;
    // After a computation: an open chart follows it.
    void redrawChart();
    // Each time the window shows, the office may get ready behind it.
    void showEvent(QShowEvent* event) override;
    // "返回" hides the window (the ranking's stays for the run): its chart goes with it.
    void hideEvent(QHideEvent* event) override;

    DaySelection& selection() const { return *selection_; }
    // Points fleFile at the report folder and File1 at the archive again.
    void refreshLists();
    int archivedWorkbooks() const;
    void rereadArchive();
    // The busy sign: 1 to 100, twice.
    void runProgress();
    // Places the 資料來源 row (twips): its label, the box and "其他台…".
    void placeSourceRow(int left, int top, int width);

    // True while another source than 本機 is chosen: the window reads through
    // the team's reading instead of the report folder.
    bool teamSource() const;
    bool allSources() const;
    // Questions read from each day file: a desk chosen alone has its own list.
    int teamQuestions() const;
    // The counts of the listed days over the chosen sources (team_view.h),
    // read off the window thread with the progress bar and "取消"; nothing
    // when cancelled. `withHistory`: also the earlier days that tell a rise
    // on the last one.
    // `eachSource`: also each desk's counts of each day (for the CSV).
    std::shared_ptr<const TeamRead> readTeam(bool withHistory, bool eachSource = false);
    const SourceListing& listing() const { return *listing_; }
    void reject() override;

    AppContext& ctx_;

private:
    void loadDesks();
    void chooseSource(int choice);
    // Runs `work` on a thread of its own while the window repaints and
    // shows its progress; false when the operator cancelled.
    bool readOffWindow(const std::function<void(const std::shared_ptr<ReadProgress>&)>& work);

    fs::path archiveFolder_;
    std::unique_ptr<TeamView> team_;
    std::unique_ptr<SourceListing> listing_;
    int choice_ = 0;
    QStringList deskProblems_;
    QWidget* surface_ = nullptr;
    QLabel* labSource_ = nullptr;
    QComboBox* cboSource_ = nullptr;
    QPushButton* cmdDesks_ = nullptr;
    QToolButton* cmdCancel_ = nullptr;
    std::shared_ptr<ReadProgress> reading_;
    DaySelection* selection_ = nullptr;
    QToolButton* cmdCul_ = nullptr;
    QToolButton* cmdExcle_ = nullptr;
    QToolButton* cmdQuit_ = nullptr;
    QProgressBar* pb_ = nullptr;
    FileListBox* file1_ = nullptr;
    ExcelMenu excel_;
    QToolButton* cmdChart_ = nullptr;
    QAction* mnuCsv_ = nullptr;
    ChartHolder chart_;
};

} // namespace morrowby
