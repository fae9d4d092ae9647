// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

// libmorrowby_clip.so: the clip player over Qt Multimedia. Its one exported
// symbol is the entry of clip_player.h.
#include "maintenance/clip_player.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace morrowby {

namespace {

class VideoClipPlayer final : public QVideoWidget, public ClipPlayer {
public:
    VideoClipPlayer(QWidget* parent, std::function<void()> onFailure) : QVideoWidget(parent)
    {
        setObjectName(QStringLiteral("aniRestVideo"));
        setAspectRatioMode(Qt::KeepAspectRatio);
        // No audio output: the clip is silent and stays so.
        player_ = new QMediaPlayer(this);
        player_->setVideoOutput(this);
        player_->setLoops(QMediaPlayer::Infinite);
        connect(player_, &QMediaPlayer::errorOccurred, this, [onFailure] { onFailure(); });
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, [onFailure](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::InvalidMedia)
                onFailure();
        });
    }

    QWidget* widget() override { return this; }
    void play(const QString& file) override
    {
        player_->setSource(QUrl::fromLocalFile(file));
        player_->play();
    }
    void stop() override { player_->stop(); }
    bool isPlaying() const override { return player_->playbackState() == QMediaPlayer::PlayingState; }

private:
    QMediaPlayer* player_ = nullptr;
};

ClipPlayer* makePlayer(QWidget* parent, std::function<void()> onFailure)
{
    return new VideoClipPlayer(parent, std::move(onFailure));
}

} // namespace

} // namespace morrowby

extern "C" __attribute__((visibility("default"))) const morrowby::ClipEntry* morrowby_clip_entry()
{
    static const morrowby::ClipEntry entry{&morrowby::makePlayer};
    return &entry;
}
