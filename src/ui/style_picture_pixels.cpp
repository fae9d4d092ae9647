// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style_picture_pixels.h"

#include <QByteArray>

namespace morrowby {

// Joins name and size with a hyphen and scans the stored pictures for that key: "trash" and 16
// look for "trash-16".
const StoredPicture* storedPicture(const char* name, int size)
{
    const QByteArray wanted = QByteArray(name) + '-' + QByteArray::number(size);
    for (const auto& picture : storedPictures())
        if (wanted == picture.name)
            return &picture;
    return nullptr;
}

} // namespace morrowby
