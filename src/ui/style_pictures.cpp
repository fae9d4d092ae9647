// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style_pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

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

// The pictures Qt's common style draws these icons from, in its resources:
// "<name>-<size>.png" in 16, 32 and 128 pixels, or only in 16 ("!" before
// the name). Any other icon is asked of the style.
const char* pictureName(QStyle::StandardPixmap which)
{
    switch (which) {
    case QStyle::SP_DialogOpenButton:
        return "standardbutton-open";
    case QStyle::SP_DialogSaveButton:
        return "standardbutton-save";
    case QStyle::SP_DialogCloseButton:
        return "standardbutton-close";
    case QStyle::SP_DialogCancelButton:
        return "standardbutton-cancel";
    case QStyle::SP_DialogOkButton:
        return "standardbutton-ok";
    case QStyle::SP_ArrowDown:
        return "down";
    case QStyle::SP_ArrowUp:
        return "up";
    case QStyle::SP_FileDialogDetailedView:
        return "viewdetailed";
    case QStyle::SP_FileDialogInfoView:
        return "fileinfo";
    case QStyle::SP_FileDialogListView:
        return "viewlist";
    case QStyle::SP_FileDialogContentsView:
        return "filecontents";
    case QStyle::SP_DesktopIcon:
        return "!desktop";
    case QStyle::SP_MediaPlay:
        return "media-play";
    case QStyle::SP_TrashIcon:
        return "trash";
    case QStyle::SP_DriveNetIcon:
        return "!networkdrive";
    default:
        return nullptr;
    }
}

// The same pictures, each size read as the PNG it is (so that no image
// plugin is loaded to ask what it is) the first time the icon is drawn at
// that size, not when the window is made.
class StylePictureEngine final : public QIconEngine {
public:
    StylePictureEngine(QStringList files, QList<int> sizes) : files_(std::move(files)), sizes_(std::move(sizes)) {}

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
    QIconEngine* clone() const override { return new StylePictureEngine(files_, sizes_); }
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
            QImageReader reader(files_[k], "png");
            reader.setAutoDetectImageFormat(false);
            icon_.addPixmap(QPixmap::fromImage(reader.read()));
        }
        return icon_;
    }

    QStringList files_;
    QList<int> sizes_; // of the files, ascending
    QList<int> read_;
    QIcon icon_;
};

} // namespace

QIcon styleIcon(QStyle::StandardPixmap which)
{
    if (const char* name = pictureName(which)) {
        const bool smallOnly = *name == '!';
        QStringList files;
        QList<int> sizes;
        for (int size : {16, 32, 128}) {
            if (smallOnly && size > 16)
                break;
            const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                     .arg(QLatin1String(name + (smallOnly ? 1 : 0)))
                                     .arg(size);
            if (QFile::exists(file)) {
                files << file;
                sizes << size;
            }
        }
        if (!files.isEmpty())
            return QIcon(new StylePictureEngine(files, sizes));
    }
    const OwnStylePictures own;
    return QApplication::style()->standardIcon(which);
}

} // namespace morrowby
