#!/bin/sh
# Converts the bundled example tunes with the programs built in $1, writing
# into the folder $2.
set -eu
bin=$(cd "$1" && pwd)
examples=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$2"
cd "$2"
cp "$examples"/*.abc .
"$bin/morvalen" -x jigs.abc reels.abc waltzes.abc
echo
echo "TeX output (MusiXTeX): $(pwd)/music.tex"
echo "log:                   $(pwd)/morvalen.log"
