// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/font_config_preload.h"

#ifdef MORROWBY_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <string>
#include <vector>

namespace morrowby {

#ifdef MORROWBY_FONTCONFIG
namespace {

// Whether any font has `family` among its names (as the font database
// compares them, ignoring case).
bool familyInstalled(const std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    bool found = false;
    if (pattern && objects
        && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()))) {
        if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
            found = fonts->nfont > 0;
            FcFontSetDestroy(fonts);
        }
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return found;
}

} // namespace
#endif

FontConfigPreload::FontConfigPreload(const QStringList& families)
{
#ifdef MORROWBY_FONTCONFIG
    std::vector<std::string> names;
    for (const QString& family : families)
        names.push_back(family.toStdString());
    // The configuration fontconfig keeps for the whole process, the one Qt's
    // font database asks for when the first text is laid out.
    thread_ = std::thread([this, names = std::move(names)] {
        if (!FcInit())
            return;
        QList<bool> installed;
        for (const auto& name : names)
            installed << familyInstalled(name);
        installed_ = installed;
    });
#else
    Q_UNUSED(families);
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
