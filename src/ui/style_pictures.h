// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The style's own pictures for buttons and message boxes, taken without
// asking the desktop's icon theme first: that lookup reads the theme's whole
// index (thousands of lines) and loads every image plugin, which costs more
// than the rest of the start-up notice. Morrowby's buttons and boxes look
// the same on every desktop.
#include <QIcon>
#include <QImage>
#include <QStyle>

namespace morrowby {

// While it lives (or until restore()), the style gives its own pictures.
class OwnStylePictures {
public:
    OwnStylePictures();
    ~OwnStylePictures() { restore(); }
    OwnStylePictures(const OwnStylePictures&) = delete;
    OwnStylePictures& operator=(const OwnStylePictures&) = delete;
    void restore();

private:
    bool aware_;
    bool restored_ = false;
};

// The application style's own icon.
QIcon styleIcon(QStyle::StandardPixmap which);

// The picture of the style's file `<name>-<size>.png`: its stored pixels,
// else the file read (a null image where there is neither).
QImage stylePicture(const char* name, int size);

} // namespace morrowby
