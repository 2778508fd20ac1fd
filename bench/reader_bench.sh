#!/bin/sh
# Measures the tune reader on generated input: one tune of 4000 symbols (the
# most a tune may hold) and a file of 10,000 ordinary tunes. Builds the
# release libraries, compiles bench/reader_bench.cpp against them, and
# prints the time of each run. Run from the repository root:
#   sh bench/reader_bench.sh
set -e
root=$(pwd)
build="$root/build/release"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target reader -j2 >/dev/null 2>&1
g++ -std=c++20 -O2 -I"$root" "$root/bench/reader_bench.cpp" \
  "$build/libreader.a" "$build/libmusic.a" "$build/libtune.a" \
  "$build/libindex_common.a" -o "$work/reader_bench"

# One tune: symbol 0, then 3999 symbols in lines of bars of eight eighths
# (eight notes and a bar line make nine symbols), ending on a note.
awk 'BEGIN {
  print "X:1"; print "T:Long"; print "M:4/4"; print "L:1/8"; print "K:G";
  n = 0; line = "";
  while (n < 3999) {
    if (n % 9 == 8) { line = line "|"; } else { line = line substr("abcdefga", n % 9 + 1, 1); }
    n++;
    if (n % 36 == 0) { print line; line = ""; }
  }
  if (line != "") print line;
  print "";
}' >"$work/long.abc"

# 10,000 tunes of eight bars each with chords, grace notes, tuplets, slurs
# and guitar chords.
awk 'BEGIN {
  for (t = 1; t <= 10000; t++) {
    print "X:" t; print "T:Tune " t; print "M:6/8"; print "L:1/8"; print "K:D";
    print "|:\"D\"A>BA (3def d|\"G\"[GB]{a}gf \"A\"e2 c|dfa a2 g|fed e3:|";
    print "|:~f2 a ag=f|e^cA A2 B|\"D\"d3 d2 z|1 (fed) d3:|2 fed \"A7\"d3|]";
    print "";
  }
}' >"$work/many.abc"

"$work/reader_bench" "$work/long.abc"
"$work/reader_bench" "$work/many.abc"
