#!/usr/bin/env bash
# Instructions per screen update of the home screen under callgrind: a full
# redraw, a 4-pixel slide step of the tile row and one page-indicator change,
# each one instrumented update of build/plain/application_bench (see its
# header), against the goals of the frame cost.
# Usage: bench/application_callgrind.sh [build directory, default build/plain]
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/plain}
BENCH=$BUILD/application_bench
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package valgrind)"; exit 1; }
[ -x "$BENCH" ] || { echo "$BENCH is missing: cmake --build $BUILD --target application_bench"; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
printf '%-10s %12s %12s\n' case instructions goal
for case in full:2000000 slide:1340000 indicator:74000; do
  name=${case%%:*}
  goal=${case#*:}
  valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
    --callgrind-out-file="$OUT/$name.out" "$BENCH" --callgrind "$name" >"$OUT/$name.log" 2>&1 ||
    { cat "$OUT/$name.log"; exit 1; }
  ir=$(grep -E '^(summary|totals):' "$OUT/$name.out" | tail -1 | awk '{print $2}')
  printf '%-10s %12s %12s %s\n' "$name" "$ir" "$goal" "$([ "$ir" -le "$goal" ] && echo below || echo ABOVE)"
done
