#pragma once
// What the multi-day ranking (frm10Score) and the per-day report (frmFormat)
// both are: a fixed dialog in which the operator lists day files (fleFile,
// its popup mnuSel with mnuAdd, the list lstS), presses "開始計算", exports
// through the "匯入Excle" popup or leaves with "返回"; the progress bar pb
// and the hidden list File1 of the workbooks archived so far. Each window
// adds its own controls and says what its computation and exports do.
#include "ui/app_context.h"
#include "stats/window_parts.h"

#include <QDialog>

class QListWidget;
class QProgressBar;
class QToolButton;

namespace morrowby {

class DaySelection;
class FileListBox;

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

    // The "匯入Excle" entries mnuNewSheet, mnuOldSheet and mnuNewBook.
    virtual void exportNewSheet() = 0;
    virtual void exportOldSheet() = 0;
    virtual void exportNewBook() = 0;

protected:
    // `archiveFolder`: where the window's exports archive workbooks (File1).
    DayListWindow(AppContext& context, fs::path archiveFolder, QWidget* parent);

    // Creates the shared controls on `surface`, after the window's own (the
    // keyboard follows that order); the window places them.
    void buildDayList(QWidget* surface);
    // "開始計算".
    virtual void compute() = 0;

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
};

} // namespace morrowby
