// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/font_config_preload.h"

#ifdef MORROWBY_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace morrowby {

FontConfigPreload::FontConfigPreload()
{
#ifdef MORROWBY_FONTCONFIG
    // The configuration fontconfig keeps for the whole process, the one Qt's
    // font database asks for when the first text is laid out.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigPreload::~FontConfigPreload()
{
    wait();
}

void FontConfigPreload::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace morrowby
