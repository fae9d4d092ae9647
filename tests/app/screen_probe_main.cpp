// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start-up (notice, tally window, the offer of unsaved counts)
// with one test-only addition: F12 writes the rows that the tally window
// shows, and its status text, to the file named by MORROWBY_SCREEN_FILE.
#include "ui/qt_prompts.h"
#include "ui/ui_units.h"
#include "tally/frmMain.h"
#include "app/start_notice.h"
#include "app/wiring.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>

namespace {

class ScreenProbe : public QObject {
public:
    explicit ScreenProbe(morrowby::frmMain& window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
            QString text;
            for (int k = 0; k < 10; ++k)
                text += window_.labNum(k)->text() + u'\t' + window_.txtCnt(k)->text() + u'\n';
            text += window_.statusText() + u'\n';
            QSaveFile file(qEnvironmentVariable("MORROWBY_SCREEN_FILE"));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(text.toUtf8());
                file.commit();
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    morrowby::frmMain& window_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    morrowby::installFontSubstitution();
    QApplication::setFont(morrowby::mingFont(9));
    morrowby::QtPrompts prompts;
    morrowby::AppContext context{morrowby::ProgramFolder{morrowby::toPath(QCoreApplication::applicationDirPath())},
                                 prompts};
    auto window = morrowby::Main(context);
    if (!window)
        return 0;
    morrowby::wireWindows(*window);
    ScreenProbe probe(*window);
    app.installEventFilter(&probe);
    return app.exec();
}
