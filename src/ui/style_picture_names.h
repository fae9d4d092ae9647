// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pictures of Qt's common style that Morrowby's buttons and messages
// show, by the names of the files in the style's resources
// (":/qt-project.org/styles/commonstyle/images/<name>-<size>.png"). Shared
// by the program and by the build step that stores their pixels.
#include <QStyle>
#include <array>

namespace morrowby {

struct StylePictureName {
    QStyle::StandardPixmap which;
    const char* name;
    bool smallOnly; // drawn from the 16-pixel file alone
};

inline constexpr std::array<StylePictureName, 15> StylePictureNames{{
    {QStyle::SP_DialogOpenButton, "standardbutton-open", false},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", false},
    {QStyle::SP_DialogCloseButton, "standardbutton-close", false},
    {QStyle::SP_DialogCancelButton, "standardbutton-cancel", false},
    {QStyle::SP_DialogOkButton, "standardbutton-ok", false},
    {QStyle::SP_ArrowDown, "down", false},
    {QStyle::SP_ArrowUp, "up", false},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", false},
    {QStyle::SP_FileDialogInfoView, "fileinfo", false},
    {QStyle::SP_FileDialogListView, "viewlist", false},
    {QStyle::SP_FileDialogContentsView, "filecontents", false},
    {QStyle::SP_DesktopIcon, "desktop", true},
    {QStyle::SP_MediaPlay, "media-play", false},
    {QStyle::SP_TrashIcon, "trash", false},
    {QStyle::SP_DriveNetIcon, "networkdrive", true},
}};

// The sizes of the files, ascending; the small-only pictures have the first.
inline constexpr std::array<int, 3> StylePictureSizes{16, 32, 128};

// The resource path of one file.
inline QString stylePictureFile(const char* name, int size)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(QLatin1String(name)).arg(size);
}

} // namespace morrowby
