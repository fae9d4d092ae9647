// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The toolbox's clip player is a library of its own (libmorrowby_clip.so,
// with Qt Multimedia behind it), opened the first time the toolbox plays
// its clip, so that starting the program loads no media system.
#include <QString>
#include <functional>

class QWidget;

namespace morrowby {

class ClipPlayer {
public:
    // The widget that shows the clip; its parent owns it (and the player).
    virtual QWidget* widget() = 0;
    // Plays the clip over and over, without sound.
    virtual void play(const QString& file) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

protected:
    ~ClipPlayer() = default;
};

struct ClipEntry {
    // `onFailure` is called when the clip cannot be played.
    ClipPlayer* (*makePlayer)(QWidget* parent, std::function<void()> onFailure);
};

inline constexpr char ClipLibraryName[] = "morrowby_clip";
inline constexpr char ClipEntrySymbol[] = "morrowby_clip_entry";

} // namespace morrowby
