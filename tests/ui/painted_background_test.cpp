// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/painted_background.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

using namespace morrowby;

namespace {

Gradient steps(Qt::Orientation lines)
{
    Gradient g = linesFromBottom([](int c) { return QColor(c % 256, (3 * c) % 256, 255 - c % 256); });
    g.lines = lines;
    return g;
}

// What the widget paints into `area` alone, the rest left white.
QImage painted(PaintedBackground& w, const QRect& area)
{
    QImage out(w.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    w.render(&out, area.topLeft(), QRegion(area), QWidget::DrawWindowBackground);
    return out;
}

// The colour of screen line `s` of `n`, found by looking at every line of the
// scale: the nearest one, the lower of two as near, the later of two at one
// position.
QRgb nearestLine(const Gradient& g, int s, int n)
{
    const double at = n > 1 ? s * (g.lines == Qt::Horizontal ? 600.0 : 800.0) / (n - 1) : 0.0;
    const GradientLine* best = nullptr;
    for (const auto& line : g.steps) {
        if (!best) {
            best = &line;
            continue;
        }
        const double d = std::abs(line.at - at), bestD = std::abs(best->at - at);
        if (d < bestD || (d == bestD && line.at < best->at) || line.at == best->at)
            best = &line;
    }
    return best->colour.rgb();
}

} // namespace

// Each screen line in the colour of the nearest line of the scale, the whole
// width (height) across, at sizes with fewer and more screen lines than the
// scale has.
TEST(PaintedBackground, EachScreenLineHasTheColourOfTheNearestLine)
{
    for (const auto lines : {Qt::Horizontal, Qt::Vertical})
        for (const QSize size : {QSize(1, 1), QSize(37, 2), QSize(2, 37), QSize(300, 413), QSize(905, 700)}) {
            const Gradient g = steps(lines);
            PaintedBackground w(g);
            w.resize(size);
            const QImage picture = w.picture().toImage().convertToFormat(QImage::Format_RGB32);
            const int n = lines == Qt::Horizontal ? size.height() : size.width();
            std::vector<QRgb> want;
            for (int s = 0; s < n; ++s)
                want.push_back(nearestLine(g, s, n));
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(picture.pixel(x, y), want[size_t(lines == Qt::Horizontal ? y : x)])
                        << lines << ' ' << size.width() << 'x' << size.height() << " at " << x << ',' << y;
        }
}

// The window is painted line by line wherever it is exposed: each part shows
// the same pixels as the picture of the whole.
TEST(PaintedBackground, EveryPartPaintsThePictureOfTheWhole)
{
    for (const auto lines : {Qt::Horizontal, Qt::Vertical}) {
        PaintedBackground w(steps(lines));
        w.resize(173, 131);
        const QImage whole = w.picture().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QRect& area : {QRect(0, 0, 173, 131), QRect(17, 40, 60, 9), QRect(150, 120, 23, 11),
                                  QRect(0, 130, 173, 1), QRect(172, 0, 1, 131)}) {
            const QImage part = painted(w, area);
            for (int y = 0; y < w.height(); ++y)
                for (int x = 0; x < w.width(); ++x) {
                    const QRgb want = area.contains(x, y) ? whole.pixel(x, y) : qRgb(255, 255, 255);
                    ASSERT_EQ(part.pixel(x, y), want)
                        << lines << " area " << area.x() << ',' << area.y() << ' ' << area.width() << 'x'
                        << area.height() << " at " << x << ',' << y;
                }
        }
    }
}
