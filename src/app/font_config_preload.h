// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The font configuration read in a thread of its own while the display is
// opened: on a fontconfig desktop, loading its configuration files and caches
// is most of the font database's start, and the first window's text cannot
// be laid out without it. Elsewhere nothing happens.
#include <thread>

namespace morrowby {

class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Returns once the configuration is loaded (at once where there is none).
    void wait();

private:
    std::thread thread_;
};

} // namespace morrowby
