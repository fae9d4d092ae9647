// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/rest_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace morrowby {

// Draws one frame of a looping picture at the fixed clip size, back to front, so later shapes
// cover earlier ones, and scales the finished image only when another size is asked for. The frame
// number changes nothing but the sway of the steam.
QImage drawRestFrame(int frame, QSize size)
{
    QImage image(RestClipSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = RestClipSize.width(), h = RestClipSize.height();
    // The modulo wraps the number: frame 6 of 24 gives a quarter turn, and frame 24 gives phase 0
    // again, the same picture as frame 0.
    const double phase = 2 * std::numbers::pi * (frame % RestClipFrames) / RestClipFrames;

    // Evening sky over a table.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(40, 10, 60));
    sky.setColorAt(1, QColor(150, 40, 110));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200));
    p.drawEllipse(QPointF(w * 0.82, h * 0.2), 8, 8);
    // This disc in the sky's top colour, shifted right and up, covers part of the pale one and
    // leaves a crescent.
    p.setBrush(QColor(40, 10, 60));
    p.drawEllipse(QPointF(w * 0.82 + 4, h * 0.2 - 2), 7, 7);
    p.setBrush(QColor(90, 50, 30));
    p.drawRect(QRectF(0, h * 0.8, w, h * 0.2));

    // Saucer, cup and handle.
    p.setBrush(QColor(235, 235, 245));
    p.drawEllipse(QRectF(w * 0.25, h * 0.74, w * 0.5, h * 0.1));
    QPainterPath cup;
    cup.moveTo(w * 0.33, h * 0.5);
    cup.lineTo(w * 0.67, h * 0.5);
    cup.cubicTo(w * 0.66, h * 0.7, w * 0.6, h * 0.78, w * 0.5, h * 0.78);
    cup.cubicTo(w * 0.4, h * 0.78, w * 0.34, h * 0.7, w * 0.33, h * 0.5);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(235, 235, 245), 3));
    p.drawEllipse(QRectF(w * 0.64, h * 0.55, w * 0.1, h * 0.12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 90, 40));
    p.drawEllipse(QRectF(w * 0.34, h * 0.47, w * 0.32, h * 0.06));

    // Three wisps of steam rising and swaying; each fades as it climbs.
    for (int k = 0; k < 3; ++k) {
        const double x0 = w * (0.42 + 0.08 * k);
        // The 2.1 radian steps keep the wisps out of step: in frame 0 they shift by about 0, 3.5
        // and -3.5 pixels.
        const double shift = std::sin(phase + k * 2.1) * 4;
        QPainterPath steam;
        steam.moveTo(x0, h * 0.45);
        steam.cubicTo(x0 - 6 + shift, h * 0.35, x0 + 6 + shift, h * 0.25, x0 + shift, h * 0.1);
        QLinearGradient fade(0, h * 0.45, 0, h * 0.1);
        fade.setColorAt(0, QColor(255, 255, 255, 200));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(fade), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(steam);
    }
    p.end();
    // The aspect ratio is kept, so the result can be smaller than asked: 200 by 200 gives 200 by
    // 150.
    return size == RestClipSize ? image : image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace morrowby
