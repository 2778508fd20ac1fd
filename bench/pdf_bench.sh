#!/bin/sh
# Times the PDF command and the book on a large generated collection, and a
# PostScript typesetter (abcm2ps, where installed) on the same tunes.
#
# usage: bench/pdf_bench.sh [tunes] [runs]
#
# Builds the programs in release mode and writes `tunes` realistic tunes
# (bench/gen_tunes.py, default 2000) into one file in a temporary folder.
# Each command runs `runs` times (default 1); the best wall time is shown
# with the pages made and the pages per second:
#   morvalen-pdf        the PDF, with every core (-j of the cores)
#   morvalen-pdf -j 1   the PDF in one part, one program at a time
#   morvalen-pdf --book the book: title page, tunes and index of titles
#   abcm2ps -O          PostScript of the same tunes, for comparison
# Then, for the PDF in one part, the time of each step (converter, TeX's
# first pass, musixflx, TeX's last pass, dvipdfmx) run by hand.
set -eu
tunes=${1:-2000}
runs=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTESTS=OFF >/dev/null
cmake --build "$root/build/release" -j2 >/dev/null
bin="$root/build/release"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/gen_tunes.py" --seed 11 --tunes "$tunes" >"$work/tunes.abc"

# Runs a command in $work `runs` times; prints the best wall time.
best() {
  best_time=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s.%N)
    (cd "$work" && "$@" >/dev/null 2>&1) || true
    end=$(date +%s.%N)
    t=$(awk "BEGIN { print $end - $start }")
    if [ -z "$best_time" ] || awk "BEGIN { exit !($t < $best_time) }"; then best_time=$t; fi
    i=$((i + 1))
  done
  echo "$best_time"
}
pdf_pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
row() {  # name seconds pages
  printf '%-22s %8.2f s %6s pages %8.1f pages/s\n' "$1" "$2" "$3" "$(awk "BEGIN { print $3 / $2 }")"
}

echo "$tunes tunes, $(nproc) cores"
t=$(best "$bin/morvalen-pdf" -o all.pdf tunes.abc)
row "morvalen-pdf" "$t" "$(pdf_pages "$work/all.pdf")"
t=$(best "$bin/morvalen-pdf" -j 1 -o one.pdf tunes.abc)
row "morvalen-pdf -j 1" "$t" "$(pdf_pages "$work/one.pdf")"
t=$(best "$bin/morvalen-pdf" --book -o book.pdf tunes.abc)
row "morvalen-pdf --book" "$t" "$(pdf_pages "$work/book.pdf")"
if command -v abcm2ps >/dev/null 2>&1; then
  t=$(best abcm2ps -O out.ps tunes.abc)
  row "abcm2ps -O" "$t" "$(grep -c '^%%Page:' "$work/out.ps")"
else
  echo "abcm2ps is not installed (Debian: apt-get install abcm2ps): no comparison"
fi

# The steps of one part, by hand.
step() {  # name command...
  name=$1
  shift
  start=$(date +%s.%N)
  (cd "$work/steps" && "$@" >/dev/null 2>&1) || true
  end=$(date +%s.%N)
  printf '  %-18s %6.2f s\n' "$name" "$(awk "BEGIN { print $end - $start }")"
}
mkdir "$work/steps"
cp "$root/examples/header.tex" "$work/tunes.abc" "$work/steps/"
echo "steps of the PDF in one part:"
step "morvalen -x -k -l" "$bin/morvalen" -x -k -l tunes.abc
step "etex (first pass)" etex -interaction=nonstopmode music
step "musixflx" musixflx music
step "etex (last pass)" etex -interaction=nonstopmode music
step "dvipdfmx" dvipdfmx -q music
