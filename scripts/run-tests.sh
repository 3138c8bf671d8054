#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --tests
"$root/scripts/build.sh"
cd "${HARUNIRE_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
