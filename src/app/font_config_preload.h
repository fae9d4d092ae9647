// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The font configuration read in a thread of its own while the display is
// opened: on a fontconfig desktop, loading its configuration files and caches
// is most of the font database's start, and the first window's text cannot
// be laid out without it. The same thread looks up which of a few font
// families are installed. Elsewhere nothing happens.
#include <QList>
#include <QStringList>

#include <thread>

namespace morrowby {

class FontConfigPreload {
public:
    // `families`: the names whose fonts are looked up.
    explicit FontConfigPreload(const QStringList& families);
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Returns once the configuration is loaded (at once where there is none).
    void wait();
    // After wait(): for each family, whether a font of that name is
    // installed; empty where the configuration was not asked.
    const QList<bool>& installed() const { return installed_; }

private:
    QList<bool> installed_;
    std::thread thread_;
};

} // namespace morrowby
