// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The tally window: ten rows of questions with "+" and "-", the toolbar, the
// progress bar and the status bar. Every other window is opened from here.
#include "ui/app_context.h"
#include "core/press_journal.h"
#include "tally/tally_day.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>
#include <QKeySequence>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QStatusBar;

namespace morrowby {

class PaintedBackground;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(AppContext& context, QWidget* parent = nullptr);

    AppContext& context() { return ctx_; }

    // Toolbar buttons Command1 .. Command10.
    QToolButton* Command(int n) const { return commands_.at(n - 1); }
    QLabel* labNum(int k) const { return labNum_.at(k); }
    QLabel* labQues(int k) const { return labQues_.at(k); }
    QLineEdit* txtCnt(int k) const { return txtCnt_.at(k); }
    QPushButton* cmdAdd(int k) const { return cmdAdd_.at(k); }
    QPushButton* cmdDel(int k) const { return cmdDel_.at(k); }
    QProgressBar* pb() const { return pb_; }
    QString statusText() const; // panel 1
    void setStatusText(const QString& text);
    QMenu* mnuLoad() const { return mnuLoad_; }
    QAction* mnuToday() const { return mnuToday_; }
    QAction* mnuPast() const { return mnuPast_; }

    // Colours the ten count boxes: 0 or empty dark blue, anything else red.
    void ShowColor();
    // The busy sign: the bar runs 0 to 100 once.
    void Progress();
    // The toolbox's reset: every count of the table set to 0, and "0" in the
    // rows that show a question. The boxes keep their colours; nothing is
    // saved. Journalled, and taken back by one undo.
    void resetCounts();

    // Ctrl+Z: takes back the last change of a count of the day, showing its
    // page first; Ctrl+Y or Ctrl+Shift+Z does it again. Each is journalled.
    void undo();
    void redo();

    // The rules of the day: every operation of this window goes through it.
    TallyDayModel& day() { return day_; }
    // Every change of a count is journalled here before the screen shows it.
    PressJournal& journal() { return day_.journal(); }
    // Loads the day of the journal's unsaved changes (its day file, or the
    // template for a day never saved) and replays them; they can be undone.
    // False when the day could not be loaded (the load said why).
    bool recover(const UnsavedChanges& changes);
    // The question list editor rewrote the stored files, the day file of the
    // table among them (its save comes first): the journal is settled, and
    // the load menu offered; dismissed, the day shown is loaded again from
    // its rewritten file.
    void listRewritten();

    // The save of the day ("儲存"): false when it failed; the failure message
    // has been shown then and the counts stay in memory.
    bool saveDay();
    // Offers the load menu at the mouse position (the click of "載入").
    void offerLoad();
    void loadToday();
    void loadPast();

    // The windows of the other subsystems, opened from the toolbar. Each is
    // empty until the subsystem installs it; an empty one does nothing.
    struct Openers {
        std::function<void()> topTen;  // Command6 "今日排行", after Progress
        std::function<void()> ranking; // Command8 "累積排行"
        std::function<void()> format;  // Command10 "格式設定"
        std::function<void()> toolbox; // Command9 "老婆專用", after a good save
    };
    Openers openers;

    // Shows the table from ViewPos in the ten rows.
    void fillRows();

private:
    // After a load or a recovery: the rows from the start, the toolbar, the
    // colours, the status and the caption.
    void showDay();
    void showStatus();
    void showCaption();
    // The counts an undo or a redo changed, on their page.
    void showApplied(const std::vector<CountChange>& lines);
    void buildToolbar(QWidget* surface);
    void buildRows(QWidget* surface);
    void buildStatusBar();
    void buildKeys();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void count(int row, int step);
    void showPosition(int position);
    int rowOf(int position) const;
    void showPage(int from);
    // The accessible names of row k's "+", "-" and count box, from the
    // question it shows.
    void nameRow(int k);
    void nextTen();
    void previousTen();

    AppContext& ctx_;
    PaintedBackground* surface_ = nullptr;
    std::array<QToolButton*, 10> commands_{};
    std::array<QLabel*, 10> labNum_{};
    std::array<QLabel*, 10> labQues_{};
    std::array<QLineEdit*, 10> txtCnt_{};
    std::array<QPushButton*, 10> cmdAdd_{};
    std::array<QPushButton*, 10> cmdDel_{};
    QProgressBar* pb_ = nullptr;
    QStatusBar* sb_ = nullptr;
    QLabel* panel1_ = nullptr;
    QLabel* panelDate_ = nullptr;
    QLabel* panelTime_ = nullptr;
    QMenu* mnuLoad_ = nullptr;
    QAction* mnuToday_ = nullptr;
    QAction* mnuPast_ = nullptr;
    std::vector<QKeySequence> keys_; // the window's own keys, kept from the count boxes

    TallyDayModel day_;
    bool reloadPending_ = false; // the load menu after the list editor's save is up
    QString caption_;            // the caption while a recovered day's date replaces it
};

} // namespace morrowby
