#pragma once
// The multi-day ranking: the questions ranked by their counts summed over
// the day files the operator lists. "返回" only hides the window, so its
// list and rows are there again at the next opening.
#include "ui/app_context.h"
#include "reports/export_sources.h"
#include "stats/window_parts.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QToolButton;

namespace morrowby {

class DaySelection;
class FileListBox;

class frm10Score : public QDialog, public RankingView {
    Q_OBJECT
public:
    explicit frm10Score(AppContext& context, QWidget* parent = nullptr);

    // The "匯入Excle" entries mnuNewSheet, mnuOldSheet and mnuNewBook: the
    // ranking as shown goes to the cumulative ranking workbook through the
    // context's office, under the busy cursor.
    void exportNewSheet();
    void exportOldSheet();
    void exportNewBook();

    QLabel* Label1(int k) const { return label1_.at(k); }
    QLabel* labQues(int k) const { return labQues_.at(k); }
    QLineEdit* txtCnt(int k) const { return txtCnt_.at(k); }
    QLabel* Label2() const { return label2_; }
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

    // RankingView
    QString rankCaption(int k) const override;
    QString questionText(int k) const override;
    QString countText(int k) const override;
    QStringList selectedDays() const override;
    int archiveCount() const override;
    void refreshArchive() override;
    void Progress() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshLists();
    void compute();

    AppContext& ctx_;
    std::array<QLabel*, 10> label1_{};
    std::array<QLabel*, 10> labQues_{};
    std::array<QLineEdit*, 10> txtCnt_{};
    QLabel* label2_ = nullptr;
    DaySelection* selection_ = nullptr;
    QToolButton* cmdCul_ = nullptr;
    QToolButton* cmdExcle_ = nullptr;
    QToolButton* cmdQuit_ = nullptr;
    QProgressBar* pb_ = nullptr;
    FileListBox* file1_ = nullptr;
    ExcelMenu excel_;
};

} // namespace morrowby
