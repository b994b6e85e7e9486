#!/usr/bin/env bash
# Runs the three builds of `make test` (the arm build also runs the runtime's
# tests on the emulated board) and prints one summary line per build
# and, last, the plain line "N passed, N failed" over all of them.
# Usage: cmake/test_all.sh [host64] [host32] [arm] [board]   (default: the first three)
set -u
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc 2>/dev/null || echo 2)
KINDS=("$@")
[ ${#KINDS[@]} -eq 0 ] && KINDS=(host64 host32 arm)
# The resource pipeline's programs for the build machine, built once for
# the cross builds (tools/VnHostTools.cmake).
HOST_TOOLS=$ROOT/build/host-tools
SUMMARY=()
TOTAL_PASSED=0
TOTAL_FAILED=0

# Ninja where it is installed (cmake/packages.sh installs it): it compiles a
# target's sources while the libraries it links are still being built, and
# spends less time than make deciding what to build. A build folder made by
# the other generator is made anew (with the resource tools' folder).
GENERATOR=()
command -v ninja >/dev/null 2>&1 && GENERATOR=(-G Ninja)
fresh_build_dir() {  # dir
  local cache=$1/CMakeCache.txt want=Ninja
  [ ${#GENERATOR[@]} -eq 0 ] && want="Unix Makefiles"
  if [ -f "$cache" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$want" "$cache"; then
    rm -rf "$1" "$HOST_TOOLS"
  fi
}
configure() {  # kind, extra cmake args...
  local kind=$1; shift
  fresh_build_dir "$ROOT/build/$kind"
  cmake -S "$ROOT" -B "$ROOT/build/$kind" "${GENERATOR[@]}" -DVN_BUILD_KIND="$kind" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" "$@" >"$ROOT/build/$kind.configure.log" 2>&1
}

# CPU time (user + sys, in clock ticks) of every child this script has
# waited for, and the wall clock, so that each build reports what it cost.
CLK_TCK=$(getconf CLK_TCK 2>/dev/null || echo 100)
children_ticks() {
  local stat
  stat=$(cat /proc/$$/stat 2>/dev/null) || { echo 0; return; }
  stat=${stat##*) }  # the fields after the command name
  set -- $stat
  echo $(( ${14} + ${15} ))  # cutime, cstime
}
COST=()
timed() {  # kind, command...
  local kind=$1; shift
  local ticks0 wall0=$SECONDS
  ticks0=$(children_ticks)
  "$@"
  COST+=("$kind: $(awk -v w=$((SECONDS - wall0)) -v c=$(( $(children_ticks) - ticks0 )) -v t="$CLK_TCK" \
    'BEGIN { printf "%.1f min wall, %.1f CPU-min", w / 60, c / t / 60 }')")
}

record() {  # kind, passed, failed, detail
  SUMMARY+=("$1: $2 passed, $3 failed${4:+ ($4)}")
  TOTAL_PASSED=$((TOTAL_PASSED + $2))
  TOTAL_FAILED=$((TOTAL_FAILED + $3))
}

# The lines of a build's output that are diagnostics: the compiler's and
# the linker's errors and warnings with their notes (file:line:col: warning:
# ..., cc1plus: warning:, ld: error:, undefined reference to ...), CMake's,
# and make's "*** ... Error N" (ninja's FAILED:), never a file or target
# whose name holds such a word (vnerrors.cpp.o, StatusIcons-2-warning.svg).
DIAGNOSTICS='^[^ ]+: (fatal )?(error|warning|note): |: undefined reference to |: multiple definition of |^CMake (Error|Warning|Deprecation Warning)|^g?make(\[[0-9]+\])?: \*\*\* |^FAILED: '

run_host() {  # kind, extra cmake args...
  local kind=$1; shift
  local dir="$ROOT/build/$kind"
  mkdir -p "$ROOT/build"
  echo "=== $kind: configure and build"
  if ! configure "$kind" "$@"; then
    cat "$ROOT/build/$kind.configure.log"; record "$kind" 0 1 "configure failed"; return
  fi
  cmake --build "$dir" -j"$JOBS" 2>&1 | tee "$ROOT/build/$kind.build.log" | grep -E "$DIAGNOSTICS"
  local status=("${PIPESTATUS[@]}")
  if [ "${status[0]}" != 0 ]; then
    tail -50 "$ROOT/build/$kind.build.log"; record "$kind" 0 1 "build failed"; return
  fi
  [ "${status[2]}" = 0 ] && echo "(the build's whole output: build/$kind.build.log)"
  echo "=== $kind: tests"
  ctest --test-dir "$dir" -j"$JOBS" --output-on-failure --timeout 600 2>&1 | tee "$ROOT/build/$kind.test.log" | \
    grep -vE '^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|Start +[0-9]+: )' || true
  if ! grep -qE 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$ROOT/build/$kind.test.log"; then
    if grep -q "No tests were found" "$ROOT/build/$kind.test.log"; then record "$kind" 0 0 "no tests"; else record "$kind" 0 1 "ctest did not finish"; fi
    return
  fi
  local counts
  counts=$(count_cases "$dir" "$ROOT/build/$kind.test.log")
  record "$kind" ${counts% *} ${counts#* }
}

# Passed and failed test cases of one ctest run, from its log: a test
# <program>:<suite> (cmake/VnGTestSuites.cmake) counts the GoogleTest cases
# of its results file (a skipped case counts as passed, as a skipped test
# always has here), and every case of the suite as failed where the run
# left no results; any other test counts as one.
count_cases() {  # build dir, ctest log
  local dir=$1 log=$2 passed=0 failed=0 name status file tests failures errors disabled
  while read -r name status; do
    case $name in
      *:*)
        file="$dir/gtest-results/${name%%:*}/$(printf '%s' "${name#*:}" | sed 's/[^A-Za-z0-9_.-]/_/g')"
        if [ -f "$file.xml" ]; then
          # The first element of the results is the program's totals.
          read -r tests failures errors disabled < <(grep -m1 '<testsuites ' "$file.xml" |
            sed -E 's/.* tests="([0-9]+)" failures="([0-9]+)" disabled="([0-9]+)" errors="([0-9]+)".*/\1 \2 \4 \3/')
          failures=$((failures + errors))
          passed=$((passed + tests - disabled - failures))
          # (a run that failed after its cases passed, e.g. at exit, fails one)
          [ "$status" != Passed ] && [ "$failures" = 0 ] && failures=1
          failed=$((failed + failures))
        elif [ "$status" = Passed ]; then
          echo "$name passed without its results file $file.xml" >&2; failed=$((failed + 1))
        else
          failed=$((failed + $(cat "$file.count" 2>/dev/null || echo 1)))
        fi ;;
      *) if [ "$status" = Passed ] || [ "$status" = Skipped ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi ;;
    esac
  done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*( |\*\*\*)*([A-Za-z]+).*/\1 \3/p' "$log")
  echo "$passed $failed"
}

run_arm() {
  local dir="$ROOT/build/arm"
  mkdir -p "$ROOT/build"
  echo "=== arm: Cortex-M4F compile of the firmware"
  if ! configure arm -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/arm-none-eabi.cmake" -DVN_HOST_TOOLS_DIR="$HOST_TOOLS"; then
    cat "$ROOT/build/arm.configure.log"; record arm 0 1 "configure failed"; return
  fi
  if ! cmake --build "$dir" -j"$JOBS" >"$ROOT/build/arm.build.log" 2>&1; then
    tail -60 "$ROOT/build/arm.build.log"; record arm 0 1 "compile failed"; return
  fi
  local libs
  libs=$(find "$dir" -maxdepth 1 -name '*.a' | sort)
  arm-none-eabi-size -t $libs | tail -1 | awk '{printf "firmware objects: text %d, data %d, bss %d bytes\n", $1, $2, $3}'
  for lib in $libs; do
    printf '  %-24s ' "$(basename "$lib")"; arm-none-eabi-size -t "$lib" | tail -1 | awk '{printf "text %d, data %d, bss %d\n", $1, $2, $3}'
  done
  # The firmware takes no memory from the system allocator and throws nothing.
  local forbidden
  forbidden=$(arm-none-eabi-nm -u $libs 2>/dev/null | grep -E ' (malloc|calloc|realloc|free|_Znw[jm]|_Zna[jm]|_Zdl|_Zda|__cxa_throw|__cxa_allocate_exception|__dynamic_cast|_ZTI.*)$' | sort -u)
  if [ -n "$forbidden" ]; then
    echo "firmware references the system allocator or exceptions:"; echo "$forbidden"
    record arm 1 1 "forbidden symbols"; return
  fi
  # The whole firmware image for the board against its two flashes.
  if ! cmake/board_size.sh "$dir" 2>&1 | tee "$ROOT/build/arm.size.log"; then
    record arm 2 1 "the image does not fit the board's flash"; run_board; return
  fi
  record arm 3 0 "compile, allocator check, image size"
  run_board
}

# The runtime's and the engine's unit tests on the emulated Cortex-M4 board (qemu-system-arm,
# mps2-an386, semihosting): TargetSpecific/Board/mps2.
BOARD_QEMU=(qemu-system-arm -M mps2-an386 -display none -serial none -monitor none
  -chardev stdio,id=sh0 -semihosting-config enable=on,target=native,chardev=sh0)
run_board() {
  local dir="$ROOT/build/board" arm_libs=
  # With the cross build's libraries at hand the engine's tests and the
  # frame-count program (run by `make board-frames` and `make bench`) are
  # built too.
  [ -f "$ROOT/build/arm/libvngenerated.a" ] && arm_libs=1
  echo "=== board: the runtime's and the engine's tests on the emulated Cortex-M4 (qemu-system-arm mps2-an386)"
  fresh_build_dir "$dir"
  if ! cmake -S "$ROOT/TargetSpecific/Board/mps2" -B "$dir" "${GENERATOR[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/arm-none-eabi.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DCMAKE_C_FLAGS_RELEASE="-O2" \
      ${arm_libs:+-DVN_ARM_BUILD="$ROOT/build/arm"} >"$ROOT/build/board.configure.log" 2>&1; then
    cat "$ROOT/build/board.configure.log"; record board 0 1 "configure failed"; return
  fi
  if ! cmake --build "$dir" -j"$JOBS" >"$ROOT/build/board.build.log" 2>&1; then
    tail -60 "$ROOT/build/board.build.log"; record board 0 1 "build failed"; return
  fi
  # Each program's GoogleTest totals; a run that ends without them (a fault,
  # a hang) counts as a failure.
  local program rc passed failed total_passed=0 total_failed=0 programs=rte
  [ -n "$arm_libs" ] && programs="rte gfx"
  for program in $programs; do
    local log="$ROOT/build/board.$program.test.log"
    rc=0
    timeout 600 "${BOARD_QEMU[@]}" -kernel "$dir/board_${program}_tests.elf" >"$log" 2>&1 || rc=$?
    grep -E '^\[  (FAILED|SKIPPED) +\]|: Failure$|^fault:' "$log" || true
    passed=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\.$/\1/p' "$log" | tail -1)
    failed=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below:$/\1/p' "$log" | tail -1)
    passed=${passed:-0}; failed=${failed:-0}
    if [ "$rc" != 0 ] && [ "$failed" = 0 ]; then
      echo "board_${program}_tests ended with exit status $rc:"; tail -20 "$log"; failed=1
    fi
    total_passed=$((total_passed + passed)); total_failed=$((total_failed + failed))
  done
  record board "$total_passed" "$total_failed" "tests of: $programs, on qemu-system-arm"
  [ -n "$arm_libs" ] && timed figures run_figures
}

# The board's exact figures (frames, growth cases, image sizes) and the
# README's tables of the figures against tests/figures.txt (cmake/figures.sh),
# from the programs the board step built: one case per group compared (a
# group only shown, its table made by another compiler, counts as neither),
# one for the growth bounds; then the bounds' own test over fixed growth
# lines (cmake/growth_bounds_test.sh), one case per set of lines.
run_figures() {
  echo "=== figures: the board's counts and the README against tests/figures.txt"
  cmake/figures.sh --no-build check board readme 2>&1 | tee "$ROOT/build/figures.log"
  local status=${PIPESTATUS[0]} passed failed shown
  failed=$(grep -cE '^figures: [a-z ]+: (failed|not counted)($|:)' "$ROOT/build/figures.log")
  passed=$(grep -cE '^figures: [a-z ]+: (.* as kept|kept)$' "$ROOT/build/figures.log")
  shown=$(sed -nE 's/^figures: ([a-z]+): .* shown, not compared .*/\1/p' "$ROOT/build/figures.log" | paste -sd' ')
  [ "$status" != 0 ] && [ "$failed" = 0 ] && failed=1
  echo "=== figures: the growth bounds over fixed growth lines"
  cmake/growth_bounds_test.sh 2>&1 | tee "$ROOT/build/growth_bounds_test.log" | grep -v '^ok: '
  local test_status=${PIPESTATUS[0]} test_passed test_failed
  test_passed=$(sed -nE 's/^growth bound test: ([0-9]+) passed, ([0-9]+) failed$/\1/p' "$ROOT/build/growth_bounds_test.log")
  test_failed=$(sed -nE 's/^growth bound test: ([0-9]+) passed, ([0-9]+) failed$/\2/p' "$ROOT/build/growth_bounds_test.log")
  [ -z "$test_passed" ] && { test_passed=0; test_failed=1; }
  [ "$test_status" != 0 ] && [ "$test_failed" = 0 ] && test_failed=1
  record figures "$((passed + test_passed))" "$((failed + test_failed))" \
    "board frames, growth cases and bounds, board image, README, the bounds' own test${shown:+; $shown figures shown, not compared}"
}

for kind in "${KINDS[@]}"; do
  case $kind in
    host64) timed host64 run_host host64 ;;
    host32) timed host32 run_host host32 -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/host32.cmake" -DVN_HOST_TOOLS_DIR="$HOST_TOOLS" ;;
    arm) timed "arm + board" run_arm ;;
    board) timed board run_board ;;
    *) echo "unknown build $kind"; exit 2 ;;
  esac
done

echo
echo "=== summary"
for line in "${SUMMARY[@]}"; do echo "$line"; done
for line in "${COST[@]}"; do echo "$line"; done
echo "$TOTAL_PASSED passed, $TOTAL_FAILED failed"
[ "$TOTAL_FAILED" -eq 0 ]
