#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Assembles a ready program folder: the executable's folder gets what comes
# with an installation. Day files and workbooks already there are kept.
set -euo pipefail
src=$(cd "$(dirname "$0")/../installation" && pwd)
dest=$1
mkdir -p "$dest"/{Report,Output,Score,Score1,Temp}
(cd "$src" && find . -type f ! -name README.md -print0) |
  while IFS= read -r -d '' f; do
    mkdir -p "$dest/$(dirname "$f")"
    cp -n "$src/$f" "$dest/$f"
  done
