#pragma once
// The per-day question report: the operator picks a format and day files,
// and "開始計算" takes the question texts that the report's rows carry.
#include "ui/app_context.h"
#include "reports/export_sources.h"
#include "stats/report_texts.h"
#include "stats/window_parts.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QToolButton;

namespace morrowby {

class DaySelection;
class FileListBox;

class frmFormat : public QDialog, public ReportView {
    Q_OBJECT
public:
    // `FmtText` outlives the window: the texts of the last "開始計算" of the
    // run stay for the next opening.
    frmFormat(AppContext& context, ReportTexts& FmtText, QWidget* parent = nullptr);

    // The "匯入Excle" entries mnuNewSheet, mnuOldSheet and mnuNewBook: the
    // listed days go to the report workbook for the table's questions,
    // through the context's office, under the busy cursor.
    void exportNewSheet();
    void exportOldSheet();
    void exportNewBook();

    QGroupBox* Frame1() const { return frame1_; }
    QRadioButton* optFormat(int i) const { return optFormat_.at(i); }
    QLabel* Image1() const { return image1_; }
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

    // ReportView
    int chosenFormat() const override;
    QStringList selectedDays() const override;
    const std::array<QString, TableCapacity>& FmtText() const override { return fmtText_; }
    int archiveCount() const override;
    void refreshArchive() override;
    void Progress() override;

private:
    void chooseFormat(int index);
    void showPreview(const QString& name);
    void compute();

    AppContext& ctx_;
    ReportTexts& fmtText_;
    QGroupBox* frame1_ = nullptr;
    std::array<QRadioButton*, 2> optFormat_{};
    QLabel* image1_ = nullptr;
    DaySelection* selection_ = nullptr;
    QToolButton* cmdCul_ = nullptr;
    QToolButton* cmdExcle_ = nullptr;
    QToolButton* cmdQuit_ = nullptr;
    QProgressBar* pb_ = nullptr;
    FileListBox* file1_ = nullptr;
    ExcelMenu excel_;
};

} // namespace morrowby
