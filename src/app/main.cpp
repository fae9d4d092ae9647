// Morrowby: a tally of the questions that a help desk's mail asks.
#include "ui/qt_prompts.h"
#include "ui/ui_units.h"
#include "reports/lo_spreadsheet.h"
#include "tally/frmMain.h"
#include "app/start_notice.h"
#include "app/wiring.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    morrowby::installFontSubstitution();
    QApplication::setFont(morrowby::mingFont(9));

    morrowby::QtPrompts prompts;
    // The program folder is the folder of the executable.
    morrowby::AppContext context{morrowby::ProgramFolder{morrowby::toPath(QCoreApplication::applicationDirPath())},
                                 prompts};
    // Every export starts a LibreOffice Calc of its own.
    context.office = morrowby::libreOfficeFactory();
    auto window = morrowby::Main(context);
    if (!window)
        return 0;
    morrowby::wireWindows(*window);
    return app.exec();
}
