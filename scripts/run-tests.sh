#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# Where clang and its sanitizer runtimes are there, the fuzz targets are built
# in a directory of their own and run for a bounded time first (label fuzz).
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

cd "${HARUNIRE_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
exit "$fuzz_status"
