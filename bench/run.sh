#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench) and runs every one that
# exists, printing its figures; bench/README.md keeps the latest run.
# The daily log benchmark drives a real office and runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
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
  # A benchmark that starts an office needs a display.
  [ "$name" = daily_log ] && run=(xvfb-run -a -s "-screen 0 1280x1024x24" "$exe")
  "${run[@]}" || { echo "$target: failed"; status=1; }
done
exit "$status"
