#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes installation/rest.avi, the toolbox's silent clip, from the frames that
# the program itself draws (src/maintenance/rest_picture.cpp): Motion JPEG in
# an AVI container, no sound, which both of Qt Multimedia's back ends play.
#   tools/rest_clip/make-rest-clip.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-maint}
cmake --build "$build" --target rest_clip_frames
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$build/tools/rest_clip_frames" "$frames"
ffmpeg -loglevel error -y -framerate 8 -i "$frames/frame-%02d.png" -an \
  -c:v mjpeg -q:v 5 -pix_fmt yuvj420p "$root/installation/rest.avi"
ls -l "$root/installation/rest.avi"
