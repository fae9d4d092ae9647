// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "maintenance/rest_animation.h"

#include "core/program_library.h"
#include "maintenance/clip_player.h"
#include "maintenance/rest_picture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QStackedLayout>

namespace morrowby {

namespace {

// The clip library, opened once; null when it cannot be opened (the still
// picture then stands in).
const ClipEntry* clipEntry()
{
    static const ClipEntry* entry = [] {
        using EntryFunction = const ClipEntry* (*)();
        auto f = reinterpret_cast<EntryFunction>(
            programLibraryEntry(QString::fromLatin1(ClipLibraryName), ClipEntrySymbol, nullptr));
        return f ? f() : nullptr;
    }();
    return entry;
}

} // namespace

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

RestAnimation::~RestAnimation()
{
    // The player calls back into this window: it goes first.
    if (player_)
        delete player_->widget();
}

bool RestAnimation::showsStill() const
{
    return stack_->currentWidget() == still_;
}

bool RestAnimation::isPlaying() const
{
    return player_ && player_->isPlaying() && !showsStill();
}

void RestAnimation::showStill()
{
    if (player_)
        player_->stop();
    stack_->setCurrentWidget(still_);
}

void RestAnimation::open(const fs::path& clip)
{
    if (player_ && player_->isPlaying())
        return;
    std::error_code ec;
    // Without a screen (the offscreen platform of tests) there is nothing to
    // play on.
    if (!fs::is_regular_file(clip, ec) || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        showStill();
        return;
    }
    if (!player_) {
        const ClipEntry* entry = clipEntry();
        if (!entry) {
            showStill();
            return;
        }
        player_ = entry->makePlayer(this, [this] { showStill(); });
        stack_->addWidget(player_->widget());
    }
    player_->play(toQString(clip));
    stack_->setCurrentWidget(player_->widget());
}

} // namespace morrowby
