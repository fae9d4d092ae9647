#include "rest_animation.h"

#include "maintenance/rest_picture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QPixmap>
#include <QStackedLayout>
#include <QUrl>
#include <QVideoWidget>

namespace morrowby {

RestAnimation::RestAnimation(QWidget* parent) : QWidget(parent)
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    still_ = new QLabel(this);
    still_->setObjectName(QStringLiteral("aniRestStill"));
    still_->setAlignment(Qt::AlignCenter);
    still_->setPixmap(QPixmap::fromImage(drawRestFrame(0)));
    stack_->addWidget(still_);
}

bool RestAnimation::showsStill() const
{
    return stack_->currentWidget() == still_;
}

bool RestAnimation::isPlaying() const
{
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState && !showsStill();
}

void RestAnimation::showStill()
{
    if (player_)
        player_->stop();
    stack_->setCurrentWidget(still_);
}

void RestAnimation::open(const fs::path& clip)
{
    if (player_ && player_->playbackState() == QMediaPlayer::PlayingState)
        return;
    std::error_code ec;
    // Without a screen (the offscreen platform of tests) there is nothing to
    // play on.
    if (!fs::is_regular_file(clip, ec) || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        showStill();
        return;
    }
    if (!player_) {
        video_ = new QVideoWidget(this);
        video_->setObjectName(QStringLiteral("aniRestVideo"));
        video_->setAspectRatioMode(Qt::KeepAspectRatio);
        stack_->addWidget(video_);
        // No audio output: the clip is silent and stays so.
        player_ = new QMediaPlayer(this);
        player_->setVideoOutput(video_);
        player_->setLoops(QMediaPlayer::Infinite);
        connect(player_, &QMediaPlayer::errorOccurred, this, [this] { showStill(); });
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::InvalidMedia)
                showStill();
        });
    }
    player_->setSource(QUrl::fromLocalFile(toQString(clip)));
    stack_->setCurrentWidget(video_);
    player_->play();
}

} // namespace morrowby
