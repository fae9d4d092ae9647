#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icon's PNG sizes of the hicolor theme from its SVG (rsvg-convert,
# Debian librsvg2-bin); the PNGs are committed under packaging/icons.
set -euo pipefail
icons=$(cd "$(dirname "$0")/../../packaging/icons" && pwd)
name=org.morrowby.Morrowby
for size in 16 32 48 64 128 256; do
  mkdir -p "$icons/hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$icons/$name.svg" -o "$icons/hicolor/${size}x${size}/apps/$name.png"
done
