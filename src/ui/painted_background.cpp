// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/painted_background.h"

#include <QImage>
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

// The colour of each of `screenLines` screen lines: that of the line of the
// scale nearest to it, the first screen line being the scale's 0 and the
// last its 600 (800), so that both edges show the colours the formula gives
// them. Of two lines at one position the later one is drawn over.
std::vector<QRgb> lineColours(const Gradient& gradient, int screenLines)
{
    std::map<double, QColor> lines;
    for (const auto& line : gradient.steps)
        lines[line.at] = line.colour;
    std::vector<QRgb> out;
    if (lines.empty())
        return out;
    const double units = gradient.lines == Qt::Horizontal ? 600.0 : 800.0;
    out.reserve(size_t(std::max(0, screenLines)));
    for (int s = 0; s < screenLines; ++s) {
        const double at = screenLines > 1 ? s * units / (screenLines - 1) : 0.0;
        auto next = lines.lower_bound(at);
        if (next == lines.end() || (next != lines.begin() && at - std::prev(next)->first <= next->first - at))
            next = std::prev(next);
        out.push_back(next->second.rgb());
    }
    return out;
}

// Draws the lines that cross `area`: one picture a pixel thick, stretched
// along them, where a fill per line would cost a painter's setup each.
void paintLines(QPainter& p, const std::vector<QRgb>& colours, Qt::Orientation lines, const QRect& area)
{
    const bool horizontal = lines == Qt::Horizontal;
    const int areaFirst = horizontal ? area.top() : area.left();
    const int areaLast = horizontal ? area.bottom() : area.right();
    const int first = std::max(0, areaFirst);
    const int last = std::min(int(colours.size()) - 1, areaLast);
    if (first > areaFirst || last < areaLast)
        p.fillRect(area, Qt::black);
    if (first > last)
        return;
    const int n = last - first + 1;
    const auto* bytes = reinterpret_cast<const uchar*>(colours.data() + first);
    if (horizontal)
        p.drawImage(QRect(area.left(), first, area.width(), n),
                    QImage(bytes, 1, n, qsizetype(sizeof(QRgb)), QImage::Format_RGB32));
    else
        p.drawImage(QRect(first, area.top(), n, area.height()),
                    QImage(bytes, n, 1, qsizetype(sizeof(QRgb)) * n, QImage::Format_RGB32));
}

int screenLines(const Gradient& gradient, QSize size)
{
    return gradient.lines == Qt::Horizontal ? size.height() : size.width();
}

} // namespace

QPixmap renderGradient(const Gradient& gradient, QSize size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    paintLines(p, lineColours(gradient, screenLines(gradient, pm.size())), gradient.lines, pm.rect());
    return pm;
}

PaintedBackground::PaintedBackground(Gradient gradient, QWidget* parent)
    : QWidget(parent), gradient_(std::move(gradient))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Straight onto the window: a picture of the whole client area kept aside
// would cost its making at every resize (most of it filling fresh memory)
// and a copy at every paint. The lines' colours are kept for the size.
void PaintedBackground::paintEvent(QPaintEvent* event)
{
    const int lines = screenLines(gradient_, size());
    if (lines != coloursFor_) {
        colours_ = lineColours(gradient_, lines);
        coloursFor_ = lines;
    }
    QPainter p(this);
    paintLines(p, colours_, gradient_.lines, event->rect());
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
