#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Morrowby in build-package (Release) and prints
# its path: build-package/morrowby_<version>_amd64.deb. Install it with
#   sudo apt install ./build-package/morrowby_<version>_amd64.deb
# Arguments go to cmake, for the author's links:
#   bash scripts/package.sh -DMORROWBY_HOME_PAGE=https://... -DMORROWBY_MAIL=name@host
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORROWBY_TESTS=OFF -DMORROWBY_BENCH=OFF "$@" >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB >/dev/null)
ls -t build-package/morrowby_*_*.deb | head -n1
