#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, build-bench) and runs every one that
# exists, printing its figures; bench/README.md keeps the latest run.
# The daily log benchmark (a real office) and the start-up benchmark run
# on an Xvfb of their own (scripts/on-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${MORROWBY_JOBS:-$(nproc)}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORROWBY_TESTS=OFF -DMORROWBY_BENCH=ON >/dev/null

echo "== machine"
echo "cores (nproc): $jobs"
echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "memory: $(free -h | awk '/^Mem:/ {print $2}')"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD 2>/dev/null || echo '?')"

status=0
for dir in bench/*/; do
  name=$(basename "$dir")
  [ -f "$dir/CMakeLists.txt" ] || continue
  target=bench_$name
  echo
  echo "== $name"
  if ! cmake --build build-bench -j "$jobs" --target "$target" >/dev/null; then
    echo "$target: does not build"
    status=1
    continue
  fi
  exe=$(find build-bench/bench/"$name" -maxdepth 1 -type f -name "$target" -perm -u+x | head -n1)
  run=("$exe")
  # A benchmark that starts an office or shows windows needs a display.
  case $name in daily_log | start_up) run=(bash scripts/on-display.sh "$exe") ;; esac
  "${run[@]}" || { echo "$target: failed"; status=1; }
done
exit "$status"
