// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The question list editor: adds, deletes and rewords questions on the
// working copy, ten rows at a time, and carries the change into every stored
// file when saved. One kind of change is made per opening.
#include "ui/app_context.h"
#include "ui/file_list_box.h"
#include "maintenance/list_rewrite.h"
#include "maintenance/working_copy_edit.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace morrowby {

class PaintedBackground;

class frmModify : public QDialog {
    Q_OBJECT
public:
    // `offerLoad` offers the main window's load menu after a save.
    frmModify(AppContext& context, std::function<void()> offerLoad, QWidget* parent = nullptr);

    QCheckBox* chkC(int r) const { return chkC_.at(r); }
    QLabel* labNum(int r) const { return labNum_.at(r); }
    QLabel* labQues(int r) const { return labQues_.at(r); }
    QLineEdit* txtCnt(int r) const { return txtCnt_.at(r); }
    QToolButton* Command(int n) const { return commands_.at(n - 1); }
    FileListBox* fleFile() const { return fleFile_; }
    QProgressBar* pb() const { return pb_; }

    // Copies the question table into the working copy.
    void Setup();
    // Shows the last entries: the last five and five empty rows.
    void PrintDown();
    // The busy sign: the bar runs 1 to 100 twice.
    void Progress();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Result<ListRewriteReport> saveShowingProgress(const ListChange& change);
    void buildRows(QWidget* surface);
    void buildButtons(QWidget* surface);
    void showRow(int r, int p);
    void clearRow(int r);
    // The accessible names of row r's check box and count box.
    void nameRow(int r);
    void showPage();
    void showGuardedPage();
    void clearChecks();
    void listReport(const QString& pattern);
    void enableOnly(int disabledA, int disabledB);

    void nextTen();       // Command1
    void previousTen();   // Command2
    void addQuestion();   // Command3
    void deleteChecked(); // Command4
    void rewordChecked(); // Command5
    void save();          // Command6

    AppContext& ctx_;
    std::function<void()> offerLoad_;
    EntryOrigins origins_{};
    bool saving_ = false;
    int storedCount_ = -1; // the record count of the stored files after a save here
    std::array<QCheckBox*, 10> chkC_{};
    std::array<QLabel*, 10> labNum_{};
    std::array<QLabel*, 10> labQues_{};
    std::array<QLineEdit*, 10> txtCnt_{};
    std::array<QToolButton*, 7> commands_{};
    FileListBox* fleFile_ = nullptr;
    QProgressBar* pb_ = nullptr;
};

} // namespace morrowby
