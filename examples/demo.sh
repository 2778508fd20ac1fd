#!/bin/sh
# Converts the bundled example tunes with the programs built in $1, writing
# into the folder $2, and, when TeX with MusiXTeX is installed, typesets them
# into a PDF: etex, musixflx and etex again (MusiXTeX's three passes), then
# a DVI-to-PDF converter.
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

# Spacing data of an earlier run would be read back by the first pass.
rm -f music.mx1 music.mx2 music.dvi music.pdf

# Runs one TeX pass; on a TeX error shows the errors from the log and fails.
tex_pass() {
  etex -interaction=nonstopmode "$@" music.tex >/dev/null 2>&1 || true
  if [ ! -f music.log ] || grep -q '^!' music.log; then
    echo "TeX reported errors (see $(pwd)/music.log):" >&2
    grep -A 8 '^!' music.log >&2 || true
    exit 1
  fi
}

tex_pass
musixflx music >musixflx.out 2>&1 || {
  cat musixflx.out >&2
  exit 1
}
if command -v dvipdfmx >/dev/null 2>&1; then
  tex_pass
  dvipdfmx -q music.dvi
elif command -v dvipdfm >/dev/null 2>&1; then
  tex_pass
  dvipdfm -q music.dvi
elif command -v dvipdf >/dev/null 2>&1; then
  tex_pass
  dvipdf music.dvi music.pdf
else
  # No DVI converter: pdfTeX writes the PDF itself in the last pass.
  tex_pass -output-format=pdf
fi
echo "PDF:                   $(pwd)/music.pdf"
