// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/painted_background.h"

#include <QImage>
#include <QPainter>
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

} // namespace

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
