#!/usr/bin/env bash
# Assembles a ready program folder: the executable's folder gets what comes
# with an installation. Day files and workbooks already there are kept.
set -euo pipefail
src=$(cd "$(dirname "$0")/../installation" && pwd)
dest=$1
mkdir -p "$dest"
cp -R -n "$src"/. "$dest"/
