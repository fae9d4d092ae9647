// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/after_paint.h"

#include <QEvent>
#include <QTimer>

namespace morrowby {

namespace {

class AfterPaint final : public QObject {
public:
    AfterPaint(QWidget& window, std::function<void()> call) : QObject(&window), call_(std::move(call))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            // After the paint has reached the screen, not inside it.
            QTimer::singleShot(0, parent(), [call = std::move(call_)] { call(); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> call_;
    bool done_ = false;
};

} // namespace

void callAfterNextPaint(QWidget& window, std::function<void()> call)
{
    if (call)
        new AfterPaint(window, std::move(call));
}

} // namespace morrowby
