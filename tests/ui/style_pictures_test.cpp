// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style_picture_names.h"
#include "ui/style_picture_pixels.h"
#include "ui/style_pictures.h"

#include <QImageReader>
#include <cstring>
#include <gtest/gtest.h>

using namespace morrowby;

namespace {

// The same pixels (a file may also name its colour space, which drawing on
// the screen does not use).
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

} // namespace

// The pixels stored in the program are those the style's files decode to,
// and every button's icon draws at the sizes the windows use.
TEST(StylePictures, StoredPixelsAreTheFilesDecoded)
{
    int stored = 0;
    for (const auto& picture : StylePictureNames)
        for (int size : StylePictureSizes) {
            QImageReader reader(stylePictureFile(picture.name, size), "png");
            const QImage file = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const StoredPicture* kept = storedPicture(picture.name, size);
            if (kept) {
                ++stored;
                ASSERT_FALSE(file.isNull()) << picture.name << ' ' << size;
                const QImage pixels(reinterpret_cast<const uchar*>(kept->pixels), kept->width, kept->height,
                                    QImage::Format_ARGB32_Premultiplied);
                EXPECT_TRUE(samePixels(pixels, file)) << picture.name << ' ' << size;
                EXPECT_TRUE(samePixels(stylePicture(picture.name, size), file)) << picture.name << ' ' << size;
            } else if (size <= 32 && !(picture.smallOnly && size > 16)) {
                EXPECT_TRUE(file.isNull()) << picture.name << ' ' << size << ": a file the build left out";
            }
        }
    EXPECT_GT(stored, 0);
    for (const auto& picture : StylePictureNames) {
        const QIcon icon = styleIcon(picture.which);
        for (int size : {16, 24, 32, 48})
            EXPECT_FALSE(icon.pixmap(size).isNull()) << picture.name << ' ' << size;
    }
}
