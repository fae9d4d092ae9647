// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the start: a window with one label in the Ming font, which
// ends once it is on the screen, as morrowby --quit-after-first-window does.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

class Watch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Expose && watched->isWindowType()
            && static_cast<QWindow*>(watched)->isExposed()) {
            done_ = true;
            QTimer::singleShot(0, this, [] {
                std::printf("first window: floor\n");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.installEventFilter(new Watch);
    QLabel label(QStringLiteral("問題統計"));
    label.setFont(QFont(QStringLiteral("AR PL UMing TW"), 11));
    label.resize(400, 300);
    label.show();
    return app.exec();
}
