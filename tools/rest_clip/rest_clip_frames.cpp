// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the frames of the toolbox clip as PNG files (frame-00.png ...) into
// the folder given, for make-rest-clip.sh to join into rest.avi.
#include "maintenance/rest_picture.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: rest_clip_frames <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int f = 0; f < morrowby::RestClipFrames; ++f) {
        const QString name = out.filePath(QStringLiteral("frame-%1.png").arg(f, 2, 10, QLatin1Char('0')));
        if (!morrowby::drawRestFrame(f).save(name)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
