// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Morrowby: a tally of the questions that a help desk's mail asks.
#include "app/command_line.h"
#include "app/first_window.h"
#include "app/font_config_preload.h"
#include "app/session_bus_preload.h"
#include "app/start_notice.h"
#include "app/wiring.h"
#include "app/instance_lock.h"
#include "app/interrupted_rewrite.h"
#include "core/program_folder_choice.h"
#include "reports/lo_spreadsheet.h"
#include "tally/frmMain.h"
#include "ui/qt_prompts.h"
#include "ui/qt_translations.h"
#include "ui/ui_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStatusBar>
#include <cstdio>
#include <future>

int main(int argc, char* argv[])
{
    // Read before the display is opened, so that --help works on a console.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const morrowby::CommandLine line = morrowby::parseCommandLine(arguments);
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "morrowby：%s\n（morrowby --help 列出可用的選項）\n", line.error.toUtf8().constData());
        return morrowby::CommandLineError;
    }
    if (line.help || line.version) {
        std::fputs((line.help ? morrowby::helpText() : morrowby::versionText()).toUtf8().constData(), stdout);
        return 0;
    }

    // The fonts' configuration is read while the display is opened.
    morrowby::FontConfigPreload fontConfig(morrowby::mingFamilies());
    QApplication app(argc, argv);
    const auto sessionBus = morrowby::preloadSessionBus();
    fontConfig.wait();
    QApplication::setApplicationVersion(QStringLiteral(MORROWBY_VERSION));
    morrowby::installQtTranslations(app);
    // The desktop matches the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.morrowby.Morrowby"));
    morrowby::installFontSubstitution(fontConfig.installed());
    QApplication::setFont(morrowby::mingFont(9));
    if (line.quitAfterFirstWindow)
        morrowby::quitAfterFirstWindow(app);

    morrowby::QtPrompts prompts;
    const auto folder
        = morrowby::chooseProgramFolder({morrowby::executableFolder(QCoreApplication::applicationDirPath()),
                                         line.programFolder, qEnvironmentVariable("MORROWBY_PROGRAM_FOLDER"),
                                         qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME")});
    if (const auto failure = morrowby::prepareProgramFolder(folder)) {
        prompts.message(failure->message);
        return 1;
    }
    // The office kept ready between exports, made when a window that can
    // export first shows (the office library is opened then, not at start).
    std::unique_ptr<morrowby::WarmOffice> warmOffice;
    morrowby::AppContext context{morrowby::ProgramFolder{folder.folder}, prompts};
    // The lock file is written and flushed to the disk while the fonts that
    // the first window needs, whichever it is, are loaded.
    auto locking = std::async(std::launch::async, [&context] { return morrowby::lockProgramFolder(context.folder); });
    QFontMetrics(QApplication::font()).height();
    const auto held = locking.get();
    if (!held.refusal.isEmpty()) {
        prompts.message(held.refusal);
        return 1;
    }
    if (!held.problem.isEmpty() && !prompts.okCancel(morrowby::unlockedStartQuestion(held)))
        return 1;
    // Under the lock, before the tally window reads any stored file.
    morrowby::finishInterruptedRewriteAtStart(context.folder, prompts);
    // Every export has a LibreOffice Calc of its own: the warm one, or one
    // started for it (MORROWBY_OFFICE_WARM=0).
    context.office = morrowby::libreOfficeFactory();
    if (morrowby::warmOfficeWanted()) {
        auto warm = [&warmOffice] {
            if (!warmOffice)
                warmOffice = morrowby::makeWarmOffice();
            return warmOffice.get();
        };
        context.officeWanted = [warm] {
            if (auto* office = warm())
                office->prepare();
        };
        context.office = [warm]() -> std::unique_ptr<morrowby::Application> {
            if (auto* office = warm())
                return office->lease();
            return morrowby::startLibreOffice(); // says why there is none
        };
    }
    auto window = morrowby::Main(context, !line.acceptNotice);
    if (!window)
        return 0;
    if (auto* sb = window->findChild<QStatusBar*>(QStringLiteral("sb")))
        sb->setToolTip(morrowby::describeProgramFolder(folder));
    morrowby::wireWindows(*window);
    return app.exec();
}
