// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The toolbox: reset the day's counts, open the question list editor, show
// the help text, and the two links to the author.
#include "maintenance/author_links.h"

#include <QDialog>
#include <array>

class QLabel;
class QToolButton;

namespace morrowby {

class frmMain;
class RestAnimation;

class frmWife : public QDialog {
    Q_OBJECT
public:
    // What the toolbox leaves to be opened once it is unloaded.
    enum class Next { Nothing, Editor, Help };

    frmWife(frmMain& main, UrlOpener openUrl, QWidget* parent = nullptr);

    // Shows the toolbox modally.
    Next run();

    QToolButton* Command(int n) const { return commands_.at(n - 1); }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    RestAnimation* aniRest() const { return aniRest_; }

protected:
    bool event(QEvent* e) override;

private:
    void resetCounts(); // Command4

    frmMain& main_;
    UrlOpener openUrl_;
    Next next_ = Next::Nothing;
    std::array<QToolButton*, 5> commands_{};
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    RestAnimation* aniRest_ = nullptr;
};

// The toolbox as the main window's "老婆專用" opens it, followed by the window
// it leaves open: the editor (modal) or the help window (not modal).
void openToolbox(frmMain& main, const UrlOpener& openUrl);

// Gives "老婆專用" the toolbox; the links open with `openUrl`.
void installToolbox(frmMain& main, UrlOpener openUrl = desktopUrlOpener());

} // namespace morrowby
