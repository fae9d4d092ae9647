#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# package_test.sh BUILD_DIR VERSION: builds the package of BUILD_DIR, checks
# it and starts the program from it unpacked.
set -euo pipefail
build=$1
version=$2
if [ -z "${MORROWBY_PACKAGE_TEST_DISPLAY:-}" ]; then
  exec env MORROWBY_PACKAGE_TEST_DISPLAY=1 bash "$(dirname "$0")/../../scripts/on-display.sh" bash "$0" "$@"
fi
work=$(mktemp -d)
program=
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/out/morrowby_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"

step "lintian (no error, no warning that is not overridden with its reason)"
# Its own temporary files (it leaves some behind) go with the test's folder.
mkdir -p "$work/tmp"
TMPDIR=$work/tmp lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) || fail "lintian"

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$share/applications/org.morrowby.Morrowby.desktop" || fail "desktop entry"
appstreamcli validate "$share/metainfo/org.morrowby.Morrowby.metainfo.xml" || fail "metainfo"
grep -q '^Name\[zh_TW\]=Morrowby 問題統計$' "$share/applications/org.morrowby.Morrowby.desktop" || fail "Name[zh_TW]"
for size in 16 32 48 64 128 256; do
  [ -s "$share/icons/hicolor/${size}x${size}/apps/org.morrowby.Morrowby.png" ] || fail "icon $size"
done
[ -s "$share/icons/hicolor/scalable/apps/org.morrowby.Morrowby.svg" ] || fail "scalable icon"
zcat "$share/man/man1/morrowby.1.gz" | grep -q '^\.SH OPTIONS' || fail "manual page"
[ -f "$share/morrowby/Report/sample.tx_" ] || fail "installed files"
for dep in libreoffice-calc fonts-arphic-uming qt6-translations-l10n gstreamer1.0-plugins-good libqt6widgets6; do
  dpkg-deb -f "$deb" Depends | grep -q "$dep" || fail "Depends lacks $dep"
done
dpkg-deb -f "$deb" Recommends | grep -q libreoffice-l10n-zh-tw || fail "Recommends lacks libreoffice-l10n-zh-tw"
zcat "$share/man/man1/morrowby.1.gz" | grep -q 'Report/累積排行.xls' || fail "manual page names the workbooks"

step "start-up links neither the office's UNO runtime nor Qt Multimedia"
exe=$root/usr/bin/morrowby
if readelf -d "$exe" | grep NEEDED | grep -E 'uno|Multimedia'; then fail "linked at start"; fi

step "command line"
"$exe" --version | grep -qx "Morrowby $version" || fail "--version"
"$exe" --help | grep -q -- '--program-folder' || fail "--help"
status=0
"$exe" --no-such-option 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "unknown option: exit status $status"
grep -q -- '--no-such-option' "$work/err" || fail "unknown option not named"

# The program's own leaks are checked by the window tests; here, in a
# sanitizer build, a library's leak at exit must not fail the package.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export HOME=$work/home QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
unset XDG_DATA_HOME MORROWBY_PROGRAM_FOLDER
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
folder=$HOME/.local/share/Morrowby

step "first start: the notice, then frmMain; a day counted and saved"
"$exe" >"$work/first.log" 2>&1 &
program=$!
window() { # waits for a visible window whose name matches, prints its id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  cat "$work/first.log" >&2
  fail "no window named $1"
}
keys() { xdotool windowfocus --sync "$1"; sleep 0.3; shift; for k in "$@"; do xdotool key --delay 60 "$k"; sleep 0.1; done; }
notice=$(window '^Morrowby$')
cmp "$folder/Report/sample.tx_" "$share/morrowby/Report/sample.tx_" || fail "program folder not assembled"
keys "$notice" Return
main=$(window '^Morrowby [0-9]')
today=$(date +%m-%d-%Y).sco
keys "$main" ctrl+o t
sleep 0.5
keys "$main" ctrl+1 ctrl+1 ctrl+s
for _ in $(seq 100); do [ -f "$folder/Report/$today" ] && break; sleep 0.1; done
[ -f "$folder/Report/$today" ] || { cat "$work/first.log"; fail "the day was not saved"; }
grep -q ',2' <(iconv -f CP950 -t UTF-8 "$folder/Report/$today" | head -n1) || fail "the count was not saved"
kill "$program"; wait "$program" 2>/dev/null || true; program=
cp "$folder/Report/$today" "$work/day.saved"
printf '\r\n' >>"$folder/Report/sample.tx_" # an edited template is the operator's own
cp "$folder/Report/sample.tx_" "$work/template.edited"

step "second start: frmMain on the same folder, nothing overwritten"
out=$("$exe" --accept-notice --quit-after-first-window 2>"$work/second.log") || { cat "$work/second.log"; fail "second start"; }
[ "$out" = "first window: morrowby::frmMain frmMain" ] || fail "second start showed: $out"
cmp "$folder/Report/$today" "$work/day.saved" || fail "the saved day changed"
cmp "$folder/Report/sample.tx_" "$work/template.edited" || fail "the template was overwritten"
out=$("$exe" --quit-after-first-window 2>>"$work/second.log")
[ "$out" = "first window: QMessageBox " ] || fail "the notice is not the first window: $out"

step "--program-folder: another folder, assembled there"
"$exe" --program-folder "$work/shared drive" --accept-notice --quit-after-first-window >/dev/null 2>>"$work/second.log"
[ -f "$work/shared drive/Report/sample.tx_" ] || fail "--program-folder not assembled"
echo "package test passed: $(basename "$deb")"
