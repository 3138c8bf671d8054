#!/usr/bin/env bash
# Builds the Debian package harunire_<version>_amd64.deb: a Release build of
# the programs alone (no tests, no benchmarks) in build-package/ (or
# $HARUNIRE_PACKAGE_BUILD_DIR) with Debian's hardening flags, then cpack.
# Prints the path of the package. Install it with
#   sudo apt-get install ./build-package/harunire_<version>_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --package
build=${HARUNIRE_PACKAGE_BUILD_DIR:-$root/build-package}

# Debian's flags: fortified functions, stack protector, full RELRO with
# immediate binding; the Release type adds the optimisation.
# Run from the top, so that the build paths are written relative to it.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS=
for flag in $(dpkg-buildflags --get CXXFLAGS); do
  case $flag in -g | -O2) ;; *) CXXFLAGS="$CXXFLAGS $flag" ;; esac
done
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHARUNIRE_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build" -j"$(nproc)" >&2
cpack --config "$build/CPackConfig.cmake" -B "$build" >/dev/null
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
echo "$build/harunire_${version}_amd64.deb"
