// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Small pieces that several windows build alike: bordered labels, text
// colours and the hidden progress bar `pb` with its busy animations.
#include <QColor>
#include <QPoint>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace morrowby {

// A label with a plain box around it, as the rows and headings have.
QLabel* borderedLabel(QWidget* parent, const QString& name, const QString& text = {});

// The colour of a control's text, whether the control draws it as window
// text (labels), as text (edit boxes) or as button text.
void setTextColour(QWidget* w, const QColor& colour);

// Where the popup menu of a button opens: at the mouse when the mouse is on
// the button (it was clicked), otherwise just below it (a key pressed it),
// so that a menu opened from the keyboard stands beside its button.
QPoint popupPoint(const QWidget* button);

// The hidden progress bar `pb`, 0 to 100, without a percentage.
QProgressBar* progressStrip(QWidget* parent);
// The busy signs: the bar shown, stepped up to 100 and hidden again. They
// measure nothing and run to their end before the caller goes on.
void runProgressOnce(QProgressBar* pb);  // 0 to 100 (the tally window)
void runProgressTwice(QProgressBar* pb); // 1 to 100, twice (the other windows)

} // namespace morrowby
