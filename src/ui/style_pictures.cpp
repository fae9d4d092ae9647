// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style_pictures.h"

#include "ui/style_picture_names.h"
#include "ui/style_picture_pixels.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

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

namespace {

// The style's pictures, each size taken the first time the icon is drawn at
// that size, not when the window is made: from the pixels stored in the
// program, else read as the PNG it is (so that no image plugin is loaded to
// ask what it is).
class StylePictureEngine final : public QIconEngine {
public:
    StylePictureEngine(const char* name, QList<int> sizes) : name_(name), sizes_(std::move(sizes)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        iconFor(qRound(std::max(rect.width(), rect.height()) * scale))
            .paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(std::max(size.width(), size.height())).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return iconFor(qRound(std::max(size.width(), size.height()) * scale)).pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(std::max(size.width(), size.height())).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> out;
        for (int s : sizes_)
            out << QSize(s, s);
        return out;
    }
    QIconEngine* clone() const override { return new StylePictureEngine(name_, sizes_); }
    QString key() const override { return QStringLiteral("morrowby-style-picture"); }

private:
    // The picture the whole icon would draw at `extent` pixels (the smallest
    // not smaller, else the largest), read the first time it is wanted.
    const QIcon& iconFor(int extent)
    {
        int k = 0;
        while (k + 1 < sizes_.size() && sizes_[k] < extent)
            ++k;
        if (!read_.contains(k)) {
            read_ << k;
            icon_.addPixmap(QPixmap::fromImage(stylePicture(name_, sizes_[k])));
        }
        return icon_;
    }

    const char* name_;
    QList<int> sizes_; // of the files, ascending
    QList<int> read_;
    QIcon icon_;
};

} // namespace

QImage stylePicture(const char* name, int size)
{
    if (const StoredPicture* stored = storedPicture(name, size))
        return QImage(reinterpret_cast<const uchar*>(stored->pixels), stored->width, stored->height,
                      QImage::Format_ARGB32_Premultiplied);
    QImageReader reader(stylePictureFile(name, size), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon styleIcon(QStyle::StandardPixmap which)
{
    const auto picture = std::find_if(StylePictureNames.begin(), StylePictureNames.end(),
                                      [which](const StylePictureName& p) { return p.which == which; });
    if (picture != StylePictureNames.end()) {
        QList<int> sizes;
        for (int size : StylePictureSizes) {
            if (picture->smallOnly && size > StylePictureSizes.front())
                break;
            if (storedPicture(picture->name, size) || QFile::exists(stylePictureFile(picture->name, size)))
                sizes << size;
        }
        if (!sizes.isEmpty())
            return QIcon(new StylePictureEngine(picture->name, sizes));
    }
    const OwnStylePictures own;
    return QApplication::style()->standardIcon(which);
}

} // namespace morrowby
