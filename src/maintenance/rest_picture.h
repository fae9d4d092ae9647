// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The toolbox's resting picture: a steaming cup of tea. The clip rest.avi is
// made from these frames (tools/rest_clip), and frame 0 is the still picture
// shown where the clip cannot be played.
#include <QImage>
#include <QSize>

namespace morrowby {

inline constexpr QSize RestClipSize{120, 90};
inline constexpr int RestClipFrames = 24;
inline constexpr int RestClipFramesPerSecond = 8;

// Frame `frame` of `RestClipFrames`; the last one leads back into the first.
QImage drawRestFrame(int frame, QSize size = RestClipSize);

} // namespace morrowby
