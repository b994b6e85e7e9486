#!/usr/bin/env bash
# Checks the Debian packages the builds need; installs the missing ones when
# run as root, otherwise names them and fails.
set -u
PACKAGES=(cmake make ninja-build g++ g++-multilib qemu-user qemu-system-arm gcc-arm-none-eabi libstdc++-arm-none-eabi-newlib
  libnewlib-arm-none-eabi googletest libbenchmark-dev pkg-config libpixman-1-dev libsdl2-dev libpng-dev
  xvfb xauth libgif-dev libfreetype-dev fonts-dejavu-core clang libclang-rt-14-dev
  libcairo2-dev unicode-data librsvg2-bin)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null 2>&1 || true
  apt-get install -y -qq "${missing[@]}" >/dev/null || { echo "apt-get install failed"; exit 1; }
else
  echo "missing Debian packages (install as root): ${missing[*]}"
  exit 1
fi
