// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/painted_background.h"

#include <QPaintEvent>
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

namespace {

// Draws the gradient over `size`, only the lines that cross `area`.
void paintGradient(QPainter& p, const Gradient& gradient, QSize size, const QRect& area)
{
    p.fillRect(area, Qt::black);
    if (gradient.steps.empty())
        return;
    // By position; of two lines at one position the later one is drawn over.
    std::map<double, QColor> lines;
    for (const auto& line : gradient.steps)
        lines[line.at] = line.colour;

    const bool horizontal = gradient.lines == Qt::Horizontal;
    const int screenLines = horizontal ? size.height() : size.width();
    const double units = horizontal ? 600.0 : 800.0;
    const int first = std::max(0, horizontal ? area.top() : area.left());
    const int last = std::min(screenLines - 1, horizontal ? area.bottom() : area.right());
    // Each screen line once, in the colour of the line of the scale nearest
    // to it: the first screen line is the scale's 0, the last its 600 (800),
    // so both edges show the colours the formula gives them.
    for (int s = first; s <= last; ++s) {
        const double at = screenLines > 1 ? s * units / (screenLines - 1) : 0.0;
        auto next = lines.lower_bound(at);
        if (next == lines.end() || (next != lines.begin() && at - std::prev(next)->first <= next->first - at))
            next = std::prev(next);
        if (horizontal)
            p.fillRect(area.left(), s, area.width(), 1, next->second);
        else
            p.fillRect(s, area.top(), 1, area.height(), next->second);
    }
}

} // namespace

QPixmap renderGradient(const Gradient& gradient, QSize size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    paintGradient(p, gradient, pm.size(), pm.rect());
    return pm;
}

PaintedBackground::PaintedBackground(Gradient gradient, QWidget* parent)
    : QWidget(parent), gradient_(std::move(gradient))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Straight onto the window: a picture of the whole client area kept aside
// would cost its making at every resize (most of it filling fresh memory)
// and a copy at every paint.
void PaintedBackground::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paintGradient(p, gradient_, size(), event->rect());
}

QPixmap PaintedBackground::picture() const
{
    return renderGradient(gradient_, size());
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
