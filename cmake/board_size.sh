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
# Every section the image loads, counted once by its flags and load address
# (objdump's section table): loaded at an address of the linker script's
# flash (CODE), copied to RAM when it runs elsewhere (initialised data),
# code when executable, else read-only data; the resources are the one
# section named for its place (the QSPI flash on the board); allocated but
# not loaded is bss. Sections that are not allocated (attributes, debug
# information) are not counted. The resources' size records must be
# read-only data in the flash.
FLASH=$(awk '$1 == "CODE" && $2 ~ /^0x/ { print $2, $3; exit }' "$OUT/firmware.map")
[ -n "$FLASH" ] || { echo "no CODE region in $OUT/firmware.map"; exit 1; }
arm-none-eabi-objdump -h -w "$OUT/firmware.elf" | awk -v flash="$FLASH" '
  function hex(s,   n, i) {  # (mawk has no strtonum)
    sub(/^0[xX]/, "", s); s = tolower(s); n = 0
    for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return n
  }
  BEGIN { split(flash, f, " "); origin = hex(f[1]); length_ = hex(f[2]) }
  $1 ~ /^[0-9]+$/ && NF >= 8 {
    flags = ""; for (i = 8; i <= NF; i++) flags = flags $i
    if (flags !~ /ALLOC/) next
    size = hex($3); vma = hex($4); lma = hex($5)
    if (flags !~ /LOAD/) { bss += size; next }
    if (lma < origin || lma + size > origin + length_) {
      printf "section %s is loaded at 0x%08x, outside the flash\n", $2, lma; bad = 1; next
    }
    if ($2 == "VnResourceExtents" && (flags !~ /READONLY/ || vma != lma)) {
      printf "the resources'"'"' size records (VnResourceExtents) are not read-only data in the flash\n"; bad = 1
    }
    if ($2 == ".resources") res += size
    else if (vma != lma) data += size
    else if (flags ~ /CODE/) code += size
    else ro += size
  }
  END {
    if (bad) exit 1
    internal = 512 * 1024; qspi = 16 * 1024 * 1024
    flash = code + ro + data
    printf "board image (RGB565 firmware): code %d, read-only data %d, initialised data %d, resources %d bytes; bss %d\n", code, ro, data, res, bss
    printf "  internal flash: code + read-only + data %d of %d bytes (%.1f%%)%s\n", flash, internal, 100.0 * flash / internal, flash <= internal ? "" : " DOES NOT FIT"
    printf "  QSPI resource flash (0x10000000): resources %d of %d bytes (%.1f%%)%s\n", res, qspi, 100.0 * res / qspi, res <= qspi ? "" : " DOES NOT FIT"
    all = flash + res
    printf "  everything in internal flash: %d of %d bytes: %s\n", all, internal, all <= internal ? "fits" : "does not fit; the resources live in the QSPI flash"
    exit !(flash <= internal && res <= qspi)
  }'
