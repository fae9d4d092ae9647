// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style_pictures.h"

#include <QApplication>

namespace morrowby {

// A style asks the icon theme only when the program follows the desktop's
// settings; the fonts and colours were taken from the desktop at start.
OwnStylePictures::OwnStylePictures() : aware_(QGuiApplication::desktopSettingsAware())
{
    QGuiApplication::setDesktopSettingsAware(false);
}

void OwnStylePictures::restore()
{
    if (!std::exchange(restored_, true))
        QGuiApplication::setDesktopSettingsAware(aware_);
}

QIcon styleIcon(QStyle::StandardPixmap which)
{
    const OwnStylePictures own;
    return QApplication::style()->standardIcon(which);
}

} // namespace morrowby
