// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/first_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace morrowby {

namespace {

class FirstWindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (done_ || event->type() != QEvent::Expose || !watched->isWindowType()
            || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        done_ = true;
        auto* window = static_cast<QWindow*>(watched);
        // The expose paints the window; the report follows once it is done.
        QTimer::singleShot(0, this, [window] {
            QString name = window->objectName();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->windowHandle() != window)
                    continue;
                name = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
                // A message shown before any window: its text on the error output.
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    std::fprintf(stderr, "first window text: %s\n", box->text().toUtf8().constData());
            }
            std::printf("first window: %s\n", name.toUtf8().constData());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

void quitAfterFirstWindow(QApplication& app)
{
    app.installEventFilter(new FirstWindowWatch(&app));
}

} // namespace morrowby
