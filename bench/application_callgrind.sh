#!/usr/bin/env bash
# Instructions per screen update of the home screen under callgrind: a full
# redraw, a 4-pixel slide step of the tile row and one page-indicator change,
# each one instrumented update of build/plain/application_bench (see its
# header) in a plain build at -O2 (build/callgrind, made on first use, by the
# compiler CMake finds or CXX names; its debug information is what valgrind
# reads, CMakeLists.txt), against the goals of the frame cost. When valgrind
# fails, its output says why.
# Usage: bench/application_callgrind.sh
set -eu
cd "$(dirname "$0")/.."
BUILD=build/callgrind
BENCH=$BUILD/application_bench
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package valgrind)"; exit 1; }
mkdir -p build
cmake -S . -B "$BUILD" -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" \
  >build/callgrind.configure.log 2>&1 || { cat build/callgrind.configure.log; exit 1; }
cmake --build "$BUILD" -j"$(nproc)" --target application_bench >build/callgrind.build.log 2>&1 ||
  { tail -30 build/callgrind.build.log; exit 1; }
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
  [ -n "$ir" ] || { cat "$OUT/$name.log"; echo "callgrind counted nothing for $name"; exit 1; }
  printf '%-10s %12s %12s %s\n' "$name" "$ir" "$goal" "$([ "$ir" -le "$goal" ] && echo below || echo ABOVE)"
done
