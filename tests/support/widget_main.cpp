// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test programs of windows run them on the offscreen platform unless a
// display is asked for, with the Ming font substitution and Qt's
// traditional-Chinese texts, as the program has them.
#include "ui/qt_translations.h"
#include "ui/ui_units.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    morrowby::installFontSubstitution();
    morrowby::installQtTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
