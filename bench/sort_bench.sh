#!/bin/sh
# Times tessaly against the system sort on a generated index.
#
# usage: bench/sort_bench.sh [records] [runs]
#
# Builds tessaly in release mode, writes an index of `records` records
# (default 1000000) with a format of two lines into a temporary folder, then
# sorts it with tessaly by "T", by "XT" and by "|" and, for comparison, with
# "LC_ALL=C sort -f --parallel=1" (which sorts the lines alone). Each command
# runs `runs` times (default 3) on a fresh copy of the index; the best wall
# time is shown with the peak memory of that run.
set -eu
records=${1:-1000000}
runs=${2:-3}
root=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTESTS=OFF >/dev/null
cmake --build "$root/build/release" --target tessaly -j2 >/dev/null
tessaly="$root/build/release/tessaly"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/gen_index.py" "$records" "$work"
size=$(wc -c <"$work/index")

# Runs a command in $work and prints "seconds peak-kilobytes".
measure() {
  if [ -x /usr/bin/time ]; then
    (cd "$work" && /usr/bin/time -f "%e %M" -o "$work/time.out" "$@" >/dev/null)
    cat "$work/time.out"
  else
    (cd "$work" && python3 -c '
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
seconds = time.monotonic() - start
print("%.2f %d" % (seconds, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
' "$@")
  fi
}

# Best of $runs for one command, each on a fresh copy of the index.
best() {
  result=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    cp "$work/index" "$work/sorted"
    cp "$work/index.fmt" "$work/sorted.fmt"
    this=$(measure "$@")
    if [ -z "$result" ] || [ "$(echo "$this $result" | awk '{print ($1 < $3)}')" = 1 ]; then
      result=$this
    fi
    i=$((i + 1))
  done
  echo "$result"
}

t_sort=$(best env LC_ALL=C sort -f --parallel=1 -o sorted.out sorted)
t_title=$(best "$tessaly" -f sorted -p T)
t_number=$(best "$tessaly" -f sorted -p XT)
t_bars=$(best "$tessaly" -f sorted -p '|')

echo "index: $records records, $size bytes, $runs runs each (best shown)"
echo "$t_sort $t_title $t_number $t_bars $size" | awk '{
  printf "%-36s %8s s %10d KB\n", "LC_ALL=C sort -f --parallel=1", $1, $2
  printf "%-36s %8s s %10d KB   ratio %.2f   memory %.2f x file\n", "tessaly -p T", $3, $4, $3 / $1, $4 * 1024 / $9
  printf "%-36s %8s s %10d KB   ratio %.2f   memory %.2f x file\n", "tessaly -p XT", $5, $6, $5 / $1, $6 * 1024 / $9
  printf "%-36s %8s s %10d KB   ratio %.2f   memory %.2f x file\n", "tessaly -p |", $7, $8, $7 / $1, $8 * 1024 / $9
}'
