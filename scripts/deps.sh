#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# and only the ones that are missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-translations-l10n
  libsqlite3-dev libicu-dev libgtest-dev libharfbuzz-dev
  libjpeg62-turbo-dev libexif-dev zlib1g-dev
  fonts-ipaexfont fonts-noto-cjk
)
# Making the Debian package: dpkg-shlibdeps and file for cpack's dependency list.
packaging=(dpkg-dev file)
if [ "${1:-}" = "--package" ]; then
  packages+=("${packaging[@]}")
fi
if [ "${1:-}" = "--tests" ]; then
  # sqlite3, djpeg and time for the benchmarks' comparisons; unzip for the postal
  # service's archived files the import tests read; a real input method (fcitx5
  # + Mozc on a private X server) for the end-to-end test of reading capture; a
  # real CUPS with a PDF queue, and poppler's tools to read PDFs, for printing;
  # the package's builders and judges (lintian, desktop-file-validate,
  # appstreamcli) and zip for the package test's stand-in postal file.
  packages+=(sqlite3 libjpeg-turbo-progs time unzip fcitx5 fcitx5-mozc fcitx5-frontend-qt6 dbus-x11 xvfb xdotool x11-utils
             cups printer-driver-cups-pdf poppler-utils
             "${packaging[@]}" lintian desktop-file-utils appstream zip)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
