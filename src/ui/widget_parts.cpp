// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widget_parts.h"

#include <QCursor>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>

namespace morrowby {

namespace {

// Builds and adjusts small widgets for the windows that share them. progressStrip makes the hidden
// bar, whose 0 to 100 range the stepping loop relies on; runProgressOnce and runProgressTwice
// later show, step and hide it on the calling thread.
void runProgress(QProgressBar* pb, int from, int rounds)
{
    pb->show();
    pb->raise();
    for (int round = 0; round < rounds; ++round)
        for (int v = from; v <= 100; ++v) {
            pb->setValue(v);
            // repaint() paints at once; update() would wait for an event loop that gets no turn
            // here.
            pb->repaint();
        }
    pb->hide();
}

} // namespace

QPoint popupPoint(const QWidget* button)
{
    const QPoint mouse = QCursor::pos();
    if (button->rect().contains(button->mapFromGlobal(mouse)))
        return mouse;
    // A button 25 pixels high gives (0, 25), the first row below it.
    return button->mapToGlobal(QPoint(0, button->height()));
}

QLabel* borderedLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setFrameShadow(QFrame::Plain);
    return l;
}

void setTextColour(QWidget* w, const QColor& colour)
{
    // Starts from the widget's own palette, so its other colours stay.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

QProgressBar* progressStrip(QWidget* parent)
{
    auto* pb = new QProgressBar(parent);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setTextVisible(false);
    pb->hide();
    return pb;
}

void runProgressOnce(QProgressBar* pb)
{
    runProgress(pb, 0, 1);
}

void runProgressTwice(QProgressBar* pb)
{
    runProgress(pb, 1, 2);
}

} // namespace morrowby
