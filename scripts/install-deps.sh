#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Morrowby
# need; only what is missing, through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n qt6-multimedia-dev libqt6multimedia6 qt6-charts-dev libqt6charts6 libqt6opengl6-dev libgl-dev gstreamer1.0-plugins-good
  fonts-arphic-uming libfontconfig-dev
  libgtest-dev
  libreoffice-calc libreoffice-dev libreoffice-l10n-zh-tw
  xvfb xauth xdotool
  dbus-daemon at-spi2-core python3-pyatspi
  python3-xlrd poppler-utils
  clang libclang-rt-14-dev clang-format reuse
  lintian desktop-file-utils appstream librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
