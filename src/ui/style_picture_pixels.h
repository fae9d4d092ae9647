// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The style's pictures of the sizes a window shows at start, stored in the
// program as the pixels the PNG files decode to (premultiplied ARGB, 32 bits
// a pixel), written by the build from the Qt it builds against. Drawing
// them costs no image reader: finding a reader reads the metadata of every
// image plugin, and with decoding that was a tenth of the time to the first
// window's paint.
#include <QString>
#include <cstdint>
#include <span>

namespace morrowby {

struct StoredPicture {
    const char* name; // "<name>-<size>", as the file is named
    int width, height;
    const std::uint32_t* pixels; // width * height, row after row
};

// Every stored picture; a file the build did not find is not among them.
std::span<const StoredPicture> storedPictures();

// The stored picture of the file `<name>-<size>.png`, or nullptr.
const StoredPicture* storedPicture(const char* name, int size);

} // namespace morrowby
