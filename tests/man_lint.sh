#!/bin/sh
# Lints the manual pages in the folder $1 with mandoc, or with man's own
# warnings when mandoc is not installed; exits 77 (skipped) without either.
set -eu
status=0
for page in "$1"/*.1; do
  if command -v mandoc >/dev/null 2>&1; then
    out=$(mandoc -T lint -W warning "$page" 2>&1) || true
  elif command -v man >/dev/null 2>&1; then
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || true
  else
    echo "no mandoc or man to lint with"
    exit 77
  fi
  if [ -n "$out" ]; then
    echo "$out"
    status=1
  fi
done
exit $status
