// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/painted_background.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace morrowby {

int colourComponent(double value)
{
    const double r = std::nearbyint(value); // default rounding: halves to even
    return int(std::clamp(r, 0.0, 255.0));
}

QPixmap renderGradient(const Gradient& gradient, QSize size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::black);
    if (gradient.steps.empty())
        return pm;
    // By position; of two lines at one position the later one is drawn over.
    std::map<double, QColor> lines;
    for (const auto& line : gradient.steps)
        lines[line.at] = line.colour;

    const bool horizontal = gradient.lines == Qt::Horizontal;
    const int screenLines = horizontal ? pm.height() : pm.width();
    const double units = horizontal ? 600.0 : 800.0;
    QPainter p(&pm);
    // Each screen line once, in the colour of the line of the scale nearest
    // to it: the first screen line is the scale's 0, the last its 600 (800),
    // so both edges show the colours the formula gives them.
    for (int s = 0; s < screenLines; ++s) {
        const double at = screenLines > 1 ? s * units / (screenLines - 1) : 0.0;
        auto next = lines.lower_bound(at);
        if (next == lines.end() || (next != lines.begin() && at - std::prev(next)->first <= next->first - at))
            next = std::prev(next);
        if (horizontal)
            p.fillRect(0, s, pm.width(), 1, next->second);
        else
            p.fillRect(s, 0, 1, pm.height(), next->second);
    }
    return pm;
}

PaintedBackground::PaintedBackground(Gradient gradient, QWidget* parent)
    : QWidget(parent), gradient_(std::move(gradient))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintedBackground::paintEvent(QPaintEvent*)
{
    if (picture_.size() != size())
        picture_ = renderGradient(gradient_, size());
    QPainter(this).drawPixmap(0, 0, picture_);
}

void PaintedBackground::resizeEvent(QResizeEvent*)
{
    picture_ = renderGradient(gradient_, size());
}

PaintedBackground* paintedSurface(QWidget* dialog, Gradient gradient)
{
    auto* surface = new PaintedBackground(std::move(gradient), dialog);
    surface->setObjectName(QStringLiteral("background"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface);
    return surface;
}

Gradient linesFromBottom(const std::function<QColor(int c)>& colourOf)
{
    // A counter c from 0 for y = 600 up to 1: the bottom line is drawn first.
    Gradient g;
    for (int y = 600, c = 0; y >= 1; --y, ++c)
        g.steps.push_back({double(y), colourOf(c)});
    return g;
}

} // namespace morrowby
