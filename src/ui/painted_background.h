// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The painted gradient backgrounds: a drawing scale of 800 x 600 units over
// the client area, one straight line per unit, each line's colour a formula
// of its index, drawn again wherever the window is painted.
#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

namespace morrowby {

// A colour component: rounded to the nearest integer, halves to the even
// one, and capped at 255.
int colourComponent(double value);

struct GradientLine {
    double at; // y for horizontal lines, x for vertical ones, in scale units
    QColor colour;
};

struct Gradient {
    Qt::Orientation lines = Qt::Horizontal;
    std::vector<GradientLine> steps;
};

QPixmap renderGradient(const Gradient& gradient, QSize size);

// 600 horizontal lines drawn upwards from y = 600 to y = 1 in the 800 x 600
// scale; the colour of each is a formula of a counter c that starts at 0 on
// the bottom line.
Gradient linesFromBottom(const std::function<QColor(int c)>& colourOf);

// Paints a gradient behind its children.
class PaintedBackground : public QWidget {
public:
    explicit PaintedBackground(Gradient gradient, QWidget* parent = nullptr);
    const Gradient& gradient() const { return gradient_; }
    // What it paints at its present size.
    QPixmap picture() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Gradient gradient_;
    std::vector<QRgb> colours_; // of each screen line, for coloursFor_ of them
    int coloursFor_ = -1;
};

// Fills a dialog with a painted background ("background") and gives it, to
// hold the dialog's controls.
PaintedBackground* paintedSurface(QWidget* dialog, Gradient gradient);

} // namespace morrowby
