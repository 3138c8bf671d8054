#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Yorimichi and starts it.
# The first argument is the table directory (by default ZipTable beside the program).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
exec "${HARUNIRE_BUILD_DIR:-$root/build}/updater/yorimichi" "$@"
