#!/usr/bin/env bash
# Configures and builds into build/ (or $HARUNIRE_BUILD_DIR).
# HARUNIRE_SANITIZE=1 builds with AddressSanitizer and UBSan into build-sanitize/;
# HARUNIRE_WERROR=1 makes every compiler warning an error (CI sets it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${HARUNIRE_SANITIZE:-0}" = 1 ]; then
  build=${HARUNIRE_BUILD_DIR:-$root/build-sanitize}
  options+=(-DHARUNIRE_SANITIZE=ON)
else
  build=${HARUNIRE_BUILD_DIR:-$root/build}
  options+=(-DHARUNIRE_SANITIZE=OFF)
fi
if [ "${HARUNIRE_WERROR:-0}" = 1 ]; then
  options+=(-DHARUNIRE_WERROR=ON)
else
  options+=(-DHARUNIRE_WERROR=OFF)
fi
cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
