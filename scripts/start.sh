#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Morrowby, assembles its program folder under build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORROWBY_TESTS=OFF -DMORROWBY_BENCH=OFF >/dev/null
cmake --build build --target morrowby
bash scripts/assemble-program-folder.sh build/program
exec build/program/morrowby
