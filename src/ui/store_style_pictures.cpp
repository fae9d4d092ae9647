// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A build step: writes the source file that holds the pixels of the style's
// pictures of the sizes shown at start (16 and 32), as the PNG files of
// Qt's resources decode to, premultiplied.
// Usage: store_style_pictures OUTPUT.cpp
#include "ui/style_picture_names.h"

#include <QCommonStyle>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_style_pictures OUTPUT.cpp\n");
        return 2;
    }
    // The style's pictures are resources of Qt Widgets, there once a style is.
    QCommonStyle style;
    QByteArray data, table;
    data += "// Written by the build (store_style_pictures): do not edit.\n"
            "#include \"ui/style_picture_pixels.h\"\n\n"
            "namespace morrowby {\n\nnamespace {\n\n";
    int count = 0;
    for (const auto& picture : morrowby::StylePictureNames) {
        for (int size : {16, 32}) {
            if (picture.smallOnly && size > 16)
                break;
            const QString file = morrowby::stylePictureFile(picture.name, size);
            if (!QFile::exists(file))
                continue;
            QImageReader reader(file, "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (image.isNull()) {
                std::fprintf(stderr, "store_style_pictures: cannot read %s\n", qPrintable(file));
                return 1;
            }
            data += "const std::uint32_t picture" + QByteArray::number(count) + "[] = {";
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    data += ((x + y * image.width()) % 8 ? " 0x" : "\n    0x")
                        + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
            }
            data += "\n};\n";
            table += "    {\"" + QByteArray(picture.name) + '-' + QByteArray::number(size) + "\", "
                + QByteArray::number(image.width()) + ", " + QByteArray::number(image.height()) + ", picture"
                + QByteArray::number(count) + "},\n";
            ++count;
        }
    }
    // A Qt without these files: none stored, and the program reads what it finds.
    if (count > 0)
        data += "\nconst StoredPicture pictures[] = {\n" + table + "};\n";
    data += "\n} // namespace\n\nstd::span<const StoredPicture> storedPictures()\n{\n    return ";
    data += count > 0 ? "pictures" : "{}";
    data += ";\n}\n\n} // namespace morrowby\n";
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        std::fprintf(stderr, "store_style_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
