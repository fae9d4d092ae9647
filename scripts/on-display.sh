#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morrowby developers
# SPDX-License-Identifier: GPL-3.0-or-later
# on-display.sh COMMAND...: runs COMMAND on an Xvfb of its own (a screen of
# 1280x1024x24, no TCP, a cookie of its own) and exits with its status.
# The server takes a free display itself and names it through -displayfd
# once it accepts connections, so nothing guesses a number that another
# server may take meanwhile, nor waits for a socket file that comes before
# the server answers. Several may start at once. -noreset: by default the
# server resets when its last client goes, and a client that connects
# during the reset is refused ("could not connect to display").
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND..." >&2; exit 2; }
dir=$(mktemp -d -t morrowby-display.XXXXXX)
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie of its file at start, whatever display an
# entry names; the entry for the client is added once the number is known.
cookie=$(mcookie)
auth=$dir/Xauthority
touch "$auth"
xauth -q -f "$auth" add :0 . "$cookie"
mkfifo "$dir/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$auth" 3>"$dir/displayfd" >"$dir/log" 2>&1 &
server=$!
number=
read -r -t 60 number <"$dir/displayfd" || true
if [ -z "$number" ]; then
  echo "Xvfb did not start; its output:" >&2
  cat "$dir/log" >&2
  exit 1
fi
xauth -q -f "$auth" add ":$number" . "$cookie"

status=0
DISPLAY=":$number" XAUTHORITY=$auth "$@" || status=$?
exit "$status"
