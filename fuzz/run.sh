#!/bin/sh
# Runs every fuzzing target for a set time, each on its committed seeds and a
# corpus of its own kept in the build folder; stops at the first finding.
# usage: fuzz/run.sh build-folder seconds-per-target
# A crash, a sanitizer report, a leak, a failed check, an input slower than
# a second or memory beyond 512 MB is a finding: the input that shows it is
# kept as build-folder/findings/<target>-*.
set -e
# The targets work in a folder of their own: every path given them is absolute.
build=$(cd "$1" && pwd)
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/findings"
# The targets write and read a few small files for every input: a folder in
# memory keeps that cheap.
if [ -z "$TMPDIR" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
for target in fuzz_tex fuzz_index fuzz_transpose fuzz_settings fuzz_index_format \
              fuzz_tessaly fuzz_args fuzz_book; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds="$root/fuzz/corpus/$target"
  echo "== $target: $seconds s"
  "$build/$target" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=512 \
    -max_len=16384 -dict="$root/fuzz/abc.dict" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$corpus" "$seeds" 2>"$build/$target.log" || {
    tail -40 "$build/$target.log"
    echo "finding in $target: see $build/findings"
    exit 1
  }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" || true
done
