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
         share/man/man1/morvalen-pdf.1 share/morvalen/header.tex share/morvalen/book.fmt \
         share/morvalen/examples/reels.abc \
         share/morvalen/examples/index.fmt; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$prefix/bin/morvalen" --help | grep -q '^usage: morvalen '
"$prefix/bin/tessaly" --version | grep -q '^tessaly [0-9]'
# The PDF command answers wherever it is, with nothing else on the PATH.
PATH=/nonexistent "$prefix/bin/morvalen-pdf" --help | grep -q '^usage: morvalen-pdf '
PATH=/nonexistent "$prefix/bin/morvalen-pdf" --version | grep -q '^morvalen-pdf [0-9]'
# The manual pages name the folder of the macro file under this prefix.
for page in morvalen tessaly morvalen-pdf; do
  grep -q "$prefix/share/morvalen" "$prefix/share/man/man1/$page.1" ||
    { echo "the manual page of $page does not name $prefix/share/morvalen"; exit 1; }
  if grep -q /usr/local/share "$prefix/share/man/man1/$page.1"; then
    echo "the manual page of $page names /usr/local/share"
    exit 1
  fi
done

cd "$work"
cp "$prefix"/share/morvalen/examples/*.abc "$prefix"/share/morvalen/examples/index.fmt .
"$prefix/bin/morvalen" -x reels.abc jigs.abc >/dev/null
grep -q '\\input header' music.tex
"$prefix/bin/morvalen" -i reels.abc jigs.abc >/dev/null
"$prefix/bin/tessaly" -p XT
head -1 index | grep -q 'Kesh Market'
# The PDF command finds the installed converter, sorter, macro file and
# book format by itself.
if command -v etex >/dev/null 2>&1 && kpsewhich musixtex.tex >/dev/null 2>&1; then
  "$prefix/bin/morvalen-pdf" -o reels.pdf reels.abc >/dev/null
  [ -s reels.pdf ] || { echo "the installed morvalen-pdf made no PDF"; exit 1; }
  if command -v pdfunite >/dev/null 2>&1; then
    "$prefix/bin/morvalen-pdf" --book -o book.pdf reels.abc jigs.abc >/dev/null
    [ -s book.pdf ] || { echo "the installed morvalen-pdf made no book"; exit 1; }
  fi
fi
if command -v man >/dev/null 2>&1; then
  MANPATH="$prefix/share/man" man -P cat morvalen 2>/dev/null | grep -q 'morvalen' ||
    { echo "the installed manual page does not show"; exit 1; }
fi
echo "installed and run from $prefix"
