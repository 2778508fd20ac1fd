#!/bin/sh
# Installs the build into a fresh prefix and runs the installed programs as
# a user would: the help, the version, an installed example converted with
# the installed macro file at hand, its index sorted, and the manual pages.
# usage: install_test.sh cmake build-folder
set -eu
cmake=$1
build=$2
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/morvalen bin/tessaly bin/morvalen-pdf share/man/man1/morvalen.1 share/man/man1/tessaly.1 \
         share/morvalen/header.tex share/morvalen/examples/reels.abc \
         share/morvalen/examples/index.fmt; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$prefix/bin/morvalen" --help | grep -q '^usage: morvalen '
"$prefix/bin/tessaly" --version | grep -q '^tessaly [0-9]'

cd "$work"
cp "$prefix"/share/morvalen/examples/*.abc "$prefix"/share/morvalen/examples/index.fmt .
"$prefix/bin/morvalen" -x reels.abc jigs.abc >/dev/null
grep -q '\\input header' music.tex
"$prefix/bin/morvalen" -i reels.abc jigs.abc >/dev/null
"$prefix/bin/tessaly" -p XT
head -1 index | grep -q 'Kesh Market'
# The PDF script finds the installed converter and macro file by itself.
if command -v etex >/dev/null 2>&1 && kpsewhich musixtex.tex >/dev/null 2>&1; then
  "$prefix/bin/morvalen-pdf" -o reels.pdf reels.abc >/dev/null
  [ -s reels.pdf ] || { echo "the installed morvalen-pdf made no PDF"; exit 1; }
fi
if command -v man >/dev/null 2>&1; then
  MANPATH="$prefix/share/man" man -P cat morvalen 2>/dev/null | grep -q 'morvalen' ||
    { echo "the installed manual page does not show"; exit 1; }
fi
echo "installed and run from $prefix"
