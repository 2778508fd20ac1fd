#!/bin/sh
# Times the converter on generated collections, strictly and with the
# lenient reading, against the floor of reading and writing the files, then
# tessaly against sort(1).
#
# usage: bench/converter_bench.sh [runs] [tunes ...]
#
# Builds morvalen and tessaly in release mode and writes collections of
# realistic tunes (bench/gen_tunes.py; default 20000 and 200000 tunes). On
# each it runs, in turn and `runs` times (default 3): morvalen plain, -x,
# -i with a format that captures opening bars, and -t:^2, each without and
# with -l (the tunes are ones both readings accept); cat of the input and of
# the TeX output.
# It prints the median CPU time (user + system) of each, tunes per second,
# the lenient reading's cost against the strict one, and the peak memory.
# Then it runs bench/sort_bench.sh on an index of 500,000 records.
set -eu
runs=${1:-3}
[ $# -gt 0 ] && shift
sizes=${*:-20000 200000}
root=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTESTS=OFF >/dev/null
cmake --build "$root/build/release" --target morvalen tessaly -j2 >/dev/null
morvalen="$root/build/release/morvalen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Runs a command line in the folder $work/$1 and prints "cpu-seconds
# peak-kilobytes" (user + system time of the command).
measure() {
  dir="$work/$1"
  shift
  (cd "$dir" && /usr/bin/time -f "%U %S %M" -o "$work/time.out" sh -c "$*" >/dev/null 2>&1) || true
  tail -1 "$work/time.out" | awk '{printf "%.3f %d\n", $1 + $2, $3}'
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for tunes in $sizes; do
  file="$work/tunes.abc"
  python3 "$root/bench/gen_tunes.py" --seed 1 --tunes "$tunes" >"$file"
  size=$(wc -c <"$file")
  names="plain plain_l x x_l i i_l t t_l cat_in cat_tex"
  for name in $names; do
    mkdir -p "$work/$name"
    ln -sf "$file" "$work/$name/tunes.abc"
    : >"$work/$name.times"
  done
  printf 'T<30 X>5 M<5 K<7 |02:60\n' >"$work/i/index.fmt"
  cp "$work/i/index.fmt" "$work/i_l/index.fmt"
  (cd "$work/cat_tex" && "$morvalen" -x tunes.abc >/dev/null)
  r=0
  while [ "$r" -lt "$runs" ]; do
    for name in $names; do
      case $name in
        plain) cmd="$morvalen tunes.abc" ;;
        plain_l) cmd="$morvalen -l tunes.abc" ;;
        x) cmd="$morvalen -x tunes.abc" ;;
        x_l) cmd="$morvalen -l -x tunes.abc" ;;
        i) cmd="$morvalen -i tunes.abc" ;;
        i_l) cmd="$morvalen -l -i tunes.abc" ;;
        t) cmd="$morvalen -t:^2 tunes.abc" ;;
        t_l) cmd="$morvalen -l -t:^2 tunes.abc" ;;
        cat_in) cmd="cat tunes.abc" ;;
        cat_tex) cmd="cat music.tex" ;;
      esac
      measure "$name" "$cmd" >>"$work/$name.times"
    done
    r=$((r + 1))
  done
  echo "$tunes tunes, $size bytes; median of $runs runs, CPU time (user + system)"
  for name in $names; do
    cpu=$(cut -d' ' -f1 "$work/$name.times" | median)
    mem=$(cut -d' ' -f2 "$work/$name.times" | sort -n | tail -1)
    echo "$name $cpu $mem"
  done | awk -v tunes="$tunes" '
    { name[NR] = $1; cpu[$1] = $2; mem[$1] = $3 }
    END {
      label["plain"] = "morvalen (MusicTeX)"; label["x"] = "morvalen -x"
      label["i"] = "morvalen -i (opening bars)"; label["t"] = "morvalen -t:^2"
      label["cat_in"] = "cat tunes.abc"; label["cat_tex"] = "cat music.tex"
      for (k = 1; k <= NR; k++) {
        n = name[k]; c = cpu[n] > 0 ? cpu[n] : 0.001
        if (n ~ /_l$/) {
          strict = substr(n, 1, length(n) - 2)
          l = label[strict]; sub(/morvalen/, "morvalen -l", l)
        } else {
          l = label[n]
        }
        line = sprintf("  %-30s %8.3f s %10.0f tunes/s %8d KB", l, cpu[n], tunes / c, mem[n])
        if (n ~ /_l$/ && cpu[strict] > 0)
          line = line sprintf("   %+5.1f%% against strict", 100 * (cpu[n] / cpu[strict] - 1))
        print line
      }
    }'
done

echo
sh "$root/bench/sort_bench.sh" 500000 "$runs"
