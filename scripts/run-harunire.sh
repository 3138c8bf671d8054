#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Harunire and starts it.
# Arguments are passed to the program (the first one is the data directory).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
exec "${HARUNIRE_BUILD_DIR:-$root/build}/mainwin/harunire" "$@"
