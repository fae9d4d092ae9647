// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The toolbox's animation: plays the silent clip rest.avi over and over, or
// shows the still picture where the clip cannot be played (no display to
// play on, the file missing, or a clip the media system cannot decode).
#include "core/program_folder.h"

#include <QWidget>

class QLabel;
class QStackedLayout;

namespace morrowby {

class ClipPlayer;

inline const QString RestClipName = QStringLiteral("rest.avi");

class RestAnimation : public QWidget {
    Q_OBJECT
public:
    explicit RestAnimation(QWidget* parent = nullptr);
    ~RestAnimation() override;

    // Opens the clip; again on a later call only when it is not playing.
    void open(const fs::path& clip);
    bool showsStill() const;
    bool isPlaying() const;
    QLabel* still() const { return still_; }

private:
    void showStill();

    QStackedLayout* stack_ = nullptr;
    QLabel* still_ = nullptr;
    ClipPlayer* player_ = nullptr; // made when the clip first plays
};

} // namespace morrowby
