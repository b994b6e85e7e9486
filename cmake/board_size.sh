#!/usr/bin/env bash
# Size of the whole RGB565 firmware image for the board: the firmware's
# libraries of the arm build linked (unused sections dropped) into one
# image with the board start-up and linker script of TargetSpecific/Board/mps2,
# its code, read-only data and resources set against the 512 KB internal
# flash and the 16 MiB QSPI resource flash. The board SDK's and the kernel's
# functions are outside this tree and not counted (they stay unresolved).
# Usage: cmake/board_size.sh <arm build dir>
set -eu
cd "$(dirname "$0")/.."
B=${1:-build/arm}
OUT=$B/board-image
mkdir -p "$OUT"
FLAGS="-mcpu=cortex-m4 -mthumb -mfpu=fpv4-sp-d16 -mfloat-abi=hard"
arm-none-eabi-gcc $FLAGS -O2 -c TargetSpecific/Board/mps2/startup.c -o "$OUT/startup.o"
arm-none-eabi-g++ $FLAGS -nostartfiles -T TargetSpecific/Board/mps2/mps2-an386.ld "$OUT/startup.o" \
  -Wl,--gc-sections -Wl,--start-group "$B/libvnfirmware.a" "$B/libvngenerated.a" "$B/libvngfx_rgb565.a" \
  "$B/libvngfx_display_rgb565.a" "$B/libvnpixdrv_rgb565.a" "$B/libvngfx_video.a" "$B/libvnboard.a" \
  "$B/libvnrte.a" -Wl,--end-group --specs=nosys.specs -Wl,--unresolved-symbols=ignore-all \
  -Wl,-Map="$OUT/firmware.map" -o "$OUT/firmware.elf"
arm-none-eabi-size -A "$OUT/firmware.elf" | awk '
  $1 == ".text" { code += $2 } $1 == ".vectors" { code += $2 } $1 ~ /^\.ARM\./ { ro += $2 }
  $1 == ".rodata" { ro += $2 } $1 == ".data" { data = $2 } $1 == ".bss" { bss = $2 }
  $1 == ".resources" { res = $2 }
  END {
    internal = 512 * 1024; qspi = 16 * 1024 * 1024
    flash = code + ro + data
    printf "board image (RGB565 firmware): code %d, read-only data %d, initialised data %d, resources %d bytes; bss %d\n", code, ro, data, res, bss
    printf "  internal flash: code + read-only + data %d of %d bytes (%.1f%%)%s\n", flash, internal, 100.0 * flash / internal, flash <= internal ? "" : " DOES NOT FIT"
    printf "  QSPI resource flash (0x10000000): resources %d of %d bytes (%.1f%%)%s\n", res, qspi, 100.0 * res / qspi, res <= qspi ? "" : " DOES NOT FIT"
    all = flash + res
    printf "  everything in internal flash: %d of %d bytes: %s\n", all, internal, all <= internal ? "fits" : "does not fit; the resources live in the QSPI flash"
    exit !(flash <= internal && res <= qspi)
  }'
