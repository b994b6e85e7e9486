#!/usr/bin/env bash
# The exact figures kept in tests/figures.txt, counted again and compared
# with it, or written into it anew. Each figure repeats exactly from run to
# run, so any difference is a change of what the code does: the run names
# the figure, its entry and the count now, and fails. A table made by
# another compiler than the one now at hand only shows the differences.
#
# Groups (each named in the table by the compiler it was made with):
#   board   the emulated Cortex-M4 (the compiler that built build/arm and
#           build/board): the full redraw and the
#           demonstration's updates of every screen (board_frames.elf), the
#           growth cases (board_growth.elf) and the board image's sizes
#           (cmake/board_size.sh), from build/arm and build/board as
#           `make test` leaves them (built first unless --no-build)
#   host    callgrind (valgrind, and the compiler that built build/plain and
#           build/callgrind): the accelerator scenes' instructions per frame
#           (accelerator_bench --callgrind-only, build/plain) and `make
#           callgrind`'s three counts (bench/application_callgrind.sh)
#   readme  the README's tables of these figures against the table
# The growth cases must also keep their bounds, under any compiler: every
# case the table keeps or the growth program names counted at the table's
# three sizes, and its instructions per unit added from the middle to the
# large size, against those from the small to the middle one, at most
# GROWTH_MARGIN times what the kept counts give for the same spans
# (cmake/growth_bounds.awk; cmake/growth.awk: a case's units), so that a
# fixed cost cannot hide a growing one and a case whose cost per unit falls
# today has no more room than a flat one.
#
# Usage: cmake/figures.sh [--no-build] check|update GROUP...
#   check   compare (exit status 1 on a difference)
#   update  write the groups' entries anew (and the README's cells from them)
#        cmake/figures.sh bounds <table> <growth program's output>
#   the growth bounds alone (cmake/growth_bounds_test.sh)
set -u
cd "$(dirname "$0")/.."
ROOT=$PWD
TABLE=$ROOT/tests/figures.txt

# Growth margin: a case's instructions per unit added, middle to large over
# small to middle, at most this many times the kept counts' (README,
# "Growth on the board": how it was set).
GROWTH_MARGIN=1.10

# The growth bounds of a growth program's output against a table's curves.
bounds() {  # table, growth program's output
  awk -v margin="$GROWTH_MARGIN" -f "$ROOT/cmake/growth.awk" -f "$ROOT/cmake/growth_bounds.awk" "$1" "$2"
}
if [ "${1:-}" = bounds ]; then
  [ $# = 3 ] || { echo "usage: cmake/figures.sh bounds <table> <growth program's output>"; exit 2; }
  bounds "$2" "$3"
  exit
fi

BUILD=1
[ "${1:-}" = --no-build ] && { BUILD=0; shift; }
MODE=${1:-check}
shift || true
GROUPS_=("$@")
[ ${#GROUPS_[@]} -eq 0 ] && GROUPS_=(board host readme)
case $MODE in check | update) ;; *) echo "usage: cmake/figures.sh [--no-build] check|update GROUP..."; exit 2 ;; esac

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
QEMU=(qemu-system-arm -M mps2-an386 -icount shift=0,sleep=off -display none -serial none -monitor none
  -chardev stdio,id=sh0 -semihosting-config enable=on,target=native,chardev=sh0)

# The compiler a build was configured with, by the first line of its
# --version (GCC's under the name given, whatever name found it).
built_by() {  # build dir, GCC's name
  local compiler id
  compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null | head -1)
  id=$(sed -n 's/^set(CMAKE_CXX_COMPILER_ID "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null | head -1)
  [ -n "$compiler" ] || { echo "no compiler configured in $1"; return; }
  if [ "$id" = GNU ]; then "$compiler" --version 2>/dev/null | head -1 | sed "s/^[^ ]* /$2 /"
  else "$compiler" --version 2>/dev/null | head -1; fi
}
# A group's compiler line: the compilers of its two builds (each named
# where they differ).
two_builds() {  # build dir, what it built, build dir, what it built, GCC's name
  local first second
  first=$(built_by "$1" "$5") second=$(built_by "$3" "$5")
  if [ "$first" = "$second" ]; then echo "$first"; else echo "$first ($2), $second ($4)"; fi
}
# The board's: the compilers of the firmware libraries and the board programs.
arm_compiler() { two_builds build/arm "firmware" build/board "board programs" arm-none-eabi-g++; }
# The host group's: the compilers of the two benchmark builds, then valgrind.
host_compiler() {
  echo "$(two_builds build/plain accelerator_bench build/callgrind application_bench g++)," \
    "$(valgrind --version 2>/dev/null || echo 'no valgrind')"
}

# Each measurement prints "key value" lines, or fails with what went wrong.
measure_board() {
  local dir=$ROOT/build/board program
  if [ $BUILD = 1 ]; then cmake/board_frames.sh build || return 1; fi
  for program in board_frames board_growth; do
    [ -f "$dir/$program.elf" ] || { echo "no $dir/$program.elf (run make board-frames)"; return 1; }
    # What the program loads names no path of this checkout: a longer path
    # would move the data the counts touch, and the counts with it.
    arm-none-eabi-objcopy -O binary "$dir/$program.elf" "$OUT/$program.bin" || return 1
    if grep -qF "$ROOT/" "$OUT/$program.bin"; then
      echo "$program.elf holds the checkout's path ($ROOT/): its counts would depend on where the tree is"
      return 1
    fi
    timeout 600 "${QEMU[@]}" -kernel "$dir/$program.elf" >"$OUT/$program.txt" 2>"$OUT/$program.err" ||
      { cat "$OUT/$program.txt" "$OUT/$program.err"; echo "$program.elf failed"; return 1; }
  done
  # "<screen> <redraw> <budget> fits|OVER <updates> <median> <largest>" or "... none"
  awk '$1 ~ /::/ && $2 ~ /^[0-9]+$/ {
         print "frames/" $1 "/redraw", $2
         print "frames/" $1 "/updates", ($5 == "none" ? 0 : $5)
         if ($5 != "none") { print "frames/" $1 "/median", $6; print "frames/" $1 "/largest", $7 }
       }' "$OUT/board_frames.txt"
  # "<case> <size> <instructions>"
  awk 'NF == 3 && $2 ~ /^[0-9]+$/ && $3 ~ /^[0-9]+$/ { print "growth/" $1 "/" $2, $3 }' "$OUT/board_growth.txt"
  cmake/board_size.sh build/arm >"$OUT/size.txt" 2>&1 || { cat "$OUT/size.txt"; return 1; }
  sed -nE 's/^board image \(RGB565 firmware\): code ([0-9]+), read-only data ([0-9]+), initialised data ([0-9]+), resources ([0-9]+) bytes; bss ([0-9]+)$/size\/code \1\nsize\/read-only \2\nsize\/data \3\nsize\/resources \4\nsize\/bss \5/p' \
    "$OUT/size.txt"
}

measure_host() {
  command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package valgrind)"; return 1; }
  mkdir -p build
  if [ $BUILD = 1 ] || [ ! -x build/plain/accelerator_bench ]; then
    cmake -S . -B build/plain -DVN_BUILD_KIND=plain -DCMAKE_BUILD_TYPE=Release >build/plain.configure.log 2>&1 ||
      { cat build/plain.configure.log; return 1; }
    cmake --build build/plain -j"$(nproc)" --target accelerator_bench >build/plain.accelerator_bench.log 2>&1 ||
      { tail -30 build/plain.accelerator_bench.log; return 1; }
  fi
  build/plain/accelerator_bench --callgrind-only >"$OUT/accelerator.txt" 2>&1 ||
    { cat "$OUT/accelerator.txt"; return 1; }
  # "<n> <scene name...> <update> <pixman> <ratio>x"
  awk '$1 ~ /^[0-6]$/ && $NF ~ /x$/ { print "accelerator/" $1 "/update", $(NF - 2); print "accelerator/" $1 "/pixman", $(NF - 1) }' \
    "$OUT/accelerator.txt"
  bench/application_callgrind.sh >"$OUT/callgrind.txt" 2>&1 || { cat "$OUT/callgrind.txt"; return 1; }
  awk '$1 ~ /^(full|slide|indicator)$/ { print "callgrind/" $1, $2 }' "$OUT/callgrind.txt"
}

# The table's entries of a group, its compiler line apart.
group_of() {  # key
  case $1 in frames/* | growth/* | size/*) echo board ;; accelerator/* | callgrind/*) echo host ;; esac
}
table_compiler() { sed -n "s/^compiler $1: //p" "$TABLE" 2>/dev/null; }

FAILED=0
CHECKED=()

# Compares the measured lines of a group with the table's: a difference
# fails unless the table was made with another compiler.
compare() {  # group, measured file, compiler now
  local group=$1 measured=$2 now=$3 kept
  kept=$(table_compiler "$group")
  local tolerant=0
  if [ "$kept" != "$now" ]; then
    echo "figures ($group): the table was made with ${kept:-no compiler named}, this build with $now:" \
      "differences are shown, not failed"
    tolerant=1
  fi
  local differences
  differences=$(awk -v group="$group" '
    function grp(k) { return k ~ /^(frames|growth|size)\// ? "board" : k ~ /^(accelerator|callgrind)\// ? "host" : "" }
    FNR == NR { if ($1 != "compiler" && $1 !~ /^#/ && NF == 2 && grp($1) == group) kept[$1] = $2; next }
    { now[$1] = $2; order[++n] = $1 }
    END {
      for (i = 1; i <= n; i++) {
        k = order[i]
        if (!(k in kept)) { printf "  %s: %s, not in the table\n", k, now[k]; continue }
        if (kept[k] != now[k])
          printf "  %s: %s in the table, %s now (%+d, %s)\n", k, kept[k], now[k], now[k] - kept[k],
            (now[k] > kept[k] ? "up" : "down")
      }
      for (k in kept) if (!(k in now)) printf "  %s: %s in the table, not counted now\n", k, kept[k]
    }' "$TABLE" "$measured")
  if [ -n "$differences" ]; then
    echo "figures ($group) that differ from tests/figures.txt:"
    echo "$differences"
    if [ $tolerant = 0 ]; then
      echo "(if the change is meant: make board-frames UPDATE=1 or make check-figures UPDATE=1, and commit the" \
        "table with the change, saying why the counts moved)"
      FAILED=1
      CHECKED+=("$group: failed")
      return
    fi
  fi
  # Under another compiler nothing was compared: the line says so and is
  # counted neither passed nor failed (cmake/test_all.sh run_figures).
  if [ $tolerant = 1 ]; then
    local differing
    differing=$(printf '%s' "$differences" | grep -c .)
    CHECKED+=("$group: $(wc -l <"$measured") figures shown, not compared ($differing differ; the table was made with another compiler)")
    return
  fi
  CHECKED+=("$group: $(wc -l <"$measured") figures as kept")
}

# The growth cases' bounds, from what the growth program printed, against
# the table's curves (kept before an update wrote them anew).
check_bounds() {  # the table's copy, the growth program's output
  local result status
  result=$(bounds "$1" "$2")
  status=$?
  echo "growth: instructions per unit added from the middle to the large size against the small to the middle one," \
    "at most $GROWTH_MARGIN times the kept counts' ratio"
  echo "$result" | grep -v '^failed: '
  if [ $status != 0 ]; then
    FAILED=1; CHECKED+=("growth bounds: failed: $(echo "$result" | sed -n 's/^failed: //p')")
  else
    CHECKED+=("growth bounds: kept")
  fi
}

# Writes the group's entries anew (the rest of the table kept).
update() {  # group, measured file, compiler now
  local group=$1 measured=$2 now=$3
  [ -f "$TABLE" ] || : >"$TABLE"
  awk -v group="$group" -v now="$now" -v measured="$measured" '
    function grp(k) { return k ~ /^(frames|growth|size)\// ? "board" : k ~ /^(accelerator|callgrind)\// ? "host" : "" }
    $1 == "compiler" && $2 == group ":" { next }
    $1 !~ /^#/ && grp($1) == group { next }
    { print }
    END {
      print "compiler " group ": " now
      while ((getline line < measured) > 0) print line
    }' "$TABLE" >"$OUT/table"
  # Comments first, then the compiler lines, then the entries by group.
  { grep '^#' "$OUT/table"; grep '^compiler ' "$OUT/table" | sort; grep -v '^#' "$OUT/table" | grep -v '^compiler ' |
    awk '{ print ($1 ~ /^(frames|growth|size)\// ? 1 : 2), NR, $0 }' | sort -k1,1n -k2,2n | cut -d' ' -f3-; } \
    >"$TABLE.new" && mv "$TABLE.new" "$TABLE"
  echo "tests/figures.txt: the $group figures written anew ($now)"
}

for group in "${GROUPS_[@]}"; do
  case $group in
    board | host)
      if ! "measure_$group" >"$OUT/$group.txt"; then
        cat "$OUT/$group.txt"; echo "figures ($group): not counted"; FAILED=1; CHECKED+=("$group: not counted")
        # (the growth program's lines still bounded when it ran)
        [ "$group" = board ] && [ -s "$OUT/board_growth.txt" ] && check_bounds "$TABLE" "$OUT/board_growth.txt"
        continue
      fi
      if [ "$group" = board ]; then now=$(arm_compiler); else now=$(host_compiler); fi
      cp "$TABLE" "$OUT/kept.txt" 2>/dev/null || : >"$OUT/kept.txt"
      if [ "$MODE" = update ]; then update "$group" "$OUT/$group.txt" "$now"; else compare "$group" "$OUT/$group.txt" "$now"; fi
      [ "$group" = board ] && check_bounds "$OUT/kept.txt" "$OUT/board_growth.txt"
      ;;
    readme)
      if [ "$MODE" = update ]; then
        cmake/figures_readme.sh update "$TABLE" README.md || FAILED=1
      elif cmake/figures_readme.sh check "$TABLE" README.md; then
        CHECKED+=("readme: its tables as kept")
      else
        FAILED=1; CHECKED+=("readme: failed")
      fi
      ;;
    *) echo "unknown group $group"; exit 2 ;;
  esac
done
[ "$MODE" = check ] && for line in "${CHECKED[@]}"; do echo "figures: $line"; done
exit $FAILED
