#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# Where clang and its sanitizer runtimes are there, the fuzz targets are built
# in a directory of their own and run for a bounded time first (label fuzz).
# HARUNIRE_SANITIZE=1 builds and runs every test under AddressSanitizer and
# UBSan instead, in build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --tests
"$root/scripts/build.sh"

fuzz_status=0
fuzz=${HARUNIRE_FUZZ_BUILD_DIR:-$root/build-fuzz}
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' > "$probe/probe.cpp"
if [ "$#" -eq 0 ] && command -v clang++ >/dev/null &&
   clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARUNIRE_FUZZ=ON >/dev/null
  cmake --build "$fuzz" --target fuzz_targets -j"$(nproc)"
  ctest --test-dir "$fuzz" --output-on-failure -L fuzz -j"$(nproc)" || fuzz_status=$?
else
  echo "Fuzz targets skipped: they need clang with its sanitizer runtimes (clang, libclang-rt-14-dev)."
fi

if [ "${HARUNIRE_SANITIZE:-0}" = 1 ]; then
  cd "${HARUNIRE_BUILD_DIR:-$root/build-sanitize}"
  # Leaks are reported only for our own code: the font and input-method
  # libraries keep caches for the life of the process.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:fast_unwind_on_malloc=0}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  cd "${HARUNIRE_BUILD_DIR:-$root/build}"
fi
ctest --output-on-failure -j"$(nproc)" "$@"
exit "$fuzz_status"
