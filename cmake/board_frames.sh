#!/usr/bin/env bash
# Instructions per full redraw of each screen of the tour on the emulated
# Cortex-M4 (TargetSpecific/Board/mps2/board_frames.cpp), beside the frame
# budget of 3.0 M cycles (180 MHz at 60 Hz; instructions are a lower bound of
# cycles), and per ordinary update in one second of each screen's automatic
# demonstration (how many, the median and the largest). Builds the cross build (build/arm) and the board programs
# (build/board) as `make test` does, then runs the program under qemu's
# instruction counting, and after it the growth cases (board_growth.cpp:
# instructions of units of work at three sizes, bounded by cmake/figures.sh).
# Usage: cmake/board_frames.sh [build]   (build: the two programs, nothing run)
set -eu
cd "$(dirname "$0")/.."
ROOT=$PWD
mkdir -p build
cmake -S . -B build/arm -DVN_BUILD_KIND=arm -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/arm-none-eabi.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" >build/arm.configure.log 2>&1 ||
  { cat build/arm.configure.log; exit 1; }
cmake --build build/arm -j"$(nproc)" >build/arm.build.log 2>&1 || { tail -40 build/arm.build.log; exit 1; }
cmake -S TargetSpecific/Board/mps2 -B build/board -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/arm-none-eabi.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DCMAKE_C_FLAGS_RELEASE="-O2" \
  -DVN_ARM_BUILD="$ROOT/build/arm" >build/board.configure.log 2>&1 || { cat build/board.configure.log; exit 1; }
for program in board_frames board_growth; do
  cmake --build build/board -j"$(nproc)" --target $program >build/board.build.log 2>&1 ||
    { tail -40 build/board.build.log; exit 1; }
done
[ "${1:-}" = build ] && exit 0
QEMU=(qemu-system-arm -M mps2-an386 -icount shift=0,sleep=off -display none -serial none -monitor none
  -chardev stdio,id=sh0 -semihosting-config enable=on,target=native,chardev=sh0)
echo "instructions per update on the emulated Cortex-M4 (qemu-system-arm mps2-an386, -icount shift=0)"
"${QEMU[@]}" -kernel build/board/board_frames.elf
echo
echo "growth cases: instructions of units of work at three sizes"
"${QEMU[@]}" -kernel build/board/board_growth.elf
