#!/bin/sh
# Converts the bundled example tunes with the programs built in $1, writing
# into the folder $2, and, when TeX with MusiXTeX is installed, typesets them
# into a PDF and a book with morvalen-pdf (MusiXTeX's three passes and a
# DVI-to-PDF converter, in a fresh folder).
set -eu
bin=$(cd "$1" && pwd)
examples=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$2"
cd "$2"
cp "$examples"/*.abc "$examples"/header.tex .
"$bin/morvalen" -x jigs.abc reels.abc waltzes.abc airs.abc hornpipes.abc \
  pipes.abc duets.abc
echo
echo "TeX output (MusiXTeX): $(pwd)/music.tex"
echo "log:                   $(pwd)/morvalen.log"

packages="texlive-music texlive-fonts-recommended texlive-plain-generic"
if ! command -v etex >/dev/null 2>&1 || ! command -v musixflx >/dev/null 2>&1 ||
   ! kpsewhich musixtex.tex >/dev/null 2>&1; then
  echo
  echo "To typeset music.tex into a PDF, install TeX with MusiXTeX"
  echo "(Debian: apt-get install $packages) and run make demo again."
  exit 0
fi

# The PDF, and the same tunes as a book, each in one command; the command
# finds the converter beside itself and the macro file in the examples.
MORVALEN_HEADER="$examples/header.tex" \
  "$bin/morvalen-pdf" -o music.pdf jigs.abc reels.abc waltzes.abc \
  airs.abc hornpipes.abc pipes.abc duets.abc >/dev/null
echo "PDF:                   $(pwd)/music.pdf"
MORVALEN_HEADER="$examples/header.tex" \
  "$bin/morvalen-pdf" --book --title "Tunes from the Examples" --key-index \
  -o book.pdf jigs.abc reels.abc waltzes.abc airs.abc hornpipes.abc pipes.abc \
  duets.abc >/dev/null
echo "book:                  $(pwd)/book.pdf"
