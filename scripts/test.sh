#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Morrowby and runs every test through ctest:
# first a check of the format and the licence lines, then the whole suite
# built with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan) with each fuzz target for a bounded time beside it
# (build-fuzz), and last the program as it ships (GCC, -O2, build-test) with
# its package, so that the output ends with ctest's summary. Each test runs
# once. Exits non-zero when any section failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# Every core by default; MORROWBY_JOBS=N takes fewer on a machine shared with others.
jobs=${MORROWBY_JOBS:-$(nproc)}
fuzz_seconds=${MORROWBY_FUZZ_SECONDS:-60}
failed=()
section() { printf '\n========== %s ==========\n' "$*"; }
# The spreadsheet tests drive a real office, which needs a display.
on_display() { bash scripts/on-display.sh "$@"; }

section "House style: format and licence lines"
# Every C++ file as .clang-format has it, every file with its licence.
if git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror; then
  echo "format: every file as .clang-format has it"
else
  failed+=("format (clang-format -i the files named above)")
fi
reuse lint >/dev/null 2>&1 && echo "licences: reuse lint clean" || { reuse lint | tail -n 30; failed+=("reuse lint"); }

# The builds of the test command are made for their tests, not to be
# debugged. The sanitizer build is clang's (it compiles it in 60 % of GCC's
# time), the code at -O1 with line tables only (what a report's stack
# needs) and the test programs at -O0: they drive the code, and their
# optimisation would double their build. The benchmarks are built there too,
# so that they keep building. GCC, the program's compiler, builds the
# program and its package last, at -O2 without debug information.
section "Sanitizers: build (build-asan, clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DMORROWBY_TEST_CXX_FLAGS=-O0 \
  -DMORROWBY_SANITIZE=ON -DMORROWBY_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"

# The fuzz targets build in a tree of their own (their code instrumented for
# coverage) and run while the tests do, at the lowest priority: the tests
# wait on their offices for much of their time, and the fuzzing takes what
# they leave of the cores. Their output follows the tests'.
fuzz_log=build-fuzz/fuzz-section.log
fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DMORROWBY_FUZZ=ON -DMORROWBY_WERROR=ON -DMORROWBY_TESTS=OFF -DMORROWBY_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target morrowby_fuzzers
  local name pids=()
  for name in "${fuzzers[@]}"; do
    local seeds=tests/fuzz/corpus/${name#fuzz_} work=build-fuzz/fuzz-run/$name
    rm -rf "$work" && mkdir -p "$work/corpus" "$work/findings"
    cp "$seeds"/* "$work/corpus/"
    # The day file reader also starts from the supplied question list.
    [ "$name" = fuzz_day_file ] && cp installation/Report/sample.tx_ "$work/corpus/"
    "build-fuzz/tests/fuzz/$name" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" >"$work/log" 2>&1 &
    pids+=($!)
  done
  local status=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  return $status
}
fuzzers=()
for source in tests/fuzz/fuzz_*.cpp; do
  fuzzers+=("$(basename "$source" .cpp)")
done
mkdir -p build-fuzz
nice -n 19 bash -c "$(declare -p fuzzers fuzz_seconds jobs); $(declare -f fuzz); set -euo pipefail; fuzz" \
  >"$fuzz_log" 2>&1 &
fuzz_pid=$!

section "Sanitizers: tests (any report aborts its test)"
# Leaks inside third-party libraries (the office's UNO runtime, GLib,
# GStreamer, PulseAudio) are suppressed by tests/sanitizers/lsan.supp; a leak
# with a frame of Morrowby's own is always reported.
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
# The sanitizer runtime keeps the thread-local blocks of dlopened libraries
# (Qt's plugins, the office) as it sees them through __tls_get_addr, and
# with Debian 12's GCC runtime and glibc 2.36 some of those bounds were
# garbage (seen: a block at 0x13c81 said to reach 64 GiB further). At exit
# LeakSanitizer's tracer scanned that range and died with signal 11 after
# every test passed: 17 of 60 runs of the editor's window tests under load.
# Without the interception the tracer still scans every thread's stack,
# static TLS and the heap; 60 of 60 runs then ended clean.
asan_common="halt_on_error=1:abort_on_error=1:intercept_tls_get_addr=0"
# The clip played on a display goes through GStreamer, which unloads a
# PulseAudio plugin before the process ends; what that plugin leaked has no
# module name left to match, so that test runs without leak checking
# (AddressSanitizer and UBSan still on; its window is leak-checked in
# maintenance_window_tests all the same).
unchecked_tests='^maintenance_clip_on_display$'
# The package is made and checked from the program as it ships, at the end.
if ASAN_OPTIONS="$asan_common:detect_leaks=1" \
   on_display ctest --test-dir build-asan --output-on-failure -j "$jobs" -E "$unchecked_tests" -LE packaging; then
  :
else
  failed+=("sanitizer tests")
fi
if ASAN_OPTIONS="$asan_common:detect_leaks=0" \
   on_display ctest --test-dir build-asan --output-on-failure -R "$unchecked_tests"; then
  :
else
  failed+=("sanitizer tests (without leak checking)")
fi
unset UBSAN_OPTIONS LSAN_OPTIONS

section "Fuzzing: ${fuzz_seconds} s per target, on a copy of the seed corpus (beside the tests)"
fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
# A finding is kept in build-fuzz/findings/<target>/ (the next run does not
# wipe it) and printed in base64, so that a finding on any machine can be
# replayed: base64 -d > input; build-fuzz/tests/fuzz/<target> input.
for name in "${fuzzers[@]}"; do
  work=build-fuzz/fuzz-run/$name
  if [ -f "$work/log" ] && grep -q '^Done ' "$work/log" && [ -z "$(ls -A "$work/findings")" ]; then
    echo "$name: no finding ($(grep -m1 'number_of_executed_units' "$work/log" | awk '{print $2}') inputs)"
  elif [ ! -f "$work/log" ]; then
    echo "$name: did not run; the end of the fuzz section's log:"
    tail -n 40 "$fuzz_log"
    failed+=("$name")
  else
    echo "$name: FINDING; the end of its log:"
    tail -n 40 "$work/log"
    kept=build-fuzz/findings/$name
    mkdir -p "$kept"
    for finding in "$work"/findings/*; do
      [ -f "$finding" ] || continue
      cp "$finding" "$kept/"
      echo "$name: finding $kept/$(basename "$finding") ($(stat -c %s "$finding") bytes), base64:"
      base64 -w0 "$finding"
      echo
    done
    [ -n "$(ls -A "$work/findings")" ] || echo "$name: the fuzzer failed without an input; see $work/log"
    failed+=("$name")
  fi
done
[ "$fuzz_status" -eq 0 ] || [ ${#failed[@]} -gt 0 ] || { tail -n 40 "$fuzz_log"; failed+=("fuzzing"); }

section "Program: build (build-test, GCC, as it ships)"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DMORROWBY_WERROR=ON -DMORROWBY_BENCH=OFF >/dev/null
# What the package holds; the test programs ran above.
cmake --build build-test -j "$jobs" --target morrowby morrowby_office morrowby_clip morrowby_charts \
  morrowby_package_docs

section "Program: the package"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Earlier sections FAILED: ${failed[*]} (this script exits non-zero)"
fi
status=0
on_display ctest --test-dir build-test --output-on-failure -L packaging || status=$?
[ ${#failed[@]} -gt 0 ] && exit 1
exit "$status"
