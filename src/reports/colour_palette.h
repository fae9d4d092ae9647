// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The default 56-colour palette of Excel workbooks: a colour index (1 to 56)
// names one of these colours, and an Excel 97 file keeps colours as indexes.
#include <cstdint>
#include <optional>

namespace morrowby {

struct PaletteColour {
    std::uint8_t red, green, blue;
    std::uint32_t rgb() const { return (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue; }
};

inline constexpr int PaletteSize = 56;

// The colour of an index from 1 to 56; nothing for any other index.
std::optional<PaletteColour> paletteColour(int index);

} // namespace morrowby
