#!/usr/bin/env bash
# The Debian package as a user gets it: builds it from the build tree with
# cpack (or takes the one in $HARUNIRE_PACKAGE_DEB, e.g. from
# scripts/package.sh), checks its control data and contents, lets
# desktop-file-validate, appstreamcli and lintian judge it, unpacks it into a
# temporary root and runs the unpacked programs from there: --help, --version,
# a postcard printed to PDF with an unpacked template, and a first start that
# must build the postal-code table from the unpacked share/harunire.
#   package_test.sh <cpack> <build directory> <version> <book helper> plain|instrumented
set -euo pipefail
cpack=$1
build=$2
version=$3
helper=$4
kind=${5:-plain}

if [ "$kind" != plain ] && [ -z "${HARUNIRE_PACKAGE_DEB:-}" ]; then
  echo "SKIP: this build has sanitizers; the package is made from a plain build (scripts/package.sh)"
  exit 77
fi

for tool in "$cpack" dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli \
            pdfinfo pdftoppm sqlite3 unzip zip; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (bash scripts/deps.sh --tests installs it)"
    exit 77
  fi
done

work=$(mktemp -d /tmp/harunire-package.XXXXXX)
gui_pid=
cleanup() {
  if [ -n "$gui_pid" ]; then
    kill "$gui_pid" 2>/dev/null || true
    wait "$gui_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

# --- The package ------------------------------------------------------------
if [ -n "${HARUNIRE_PACKAGE_DEB:-}" ]; then
  deb=$HARUNIRE_PACKAGE_DEB
  [ -f "$deb" ] || { echo "FAIL: HARUNIRE_PACKAGE_DEB names no file: $deb"; exit 1; }
else
  # The binaries already built are packaged as they are (cpack does not build).
  "$cpack" --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
  deb=$work/cpack/harunire_${version}_amd64.deb
  [ -f "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: cpack made no $deb"; exit 1; }
fi
echo "package: $deb ($(stat -c %s "$deb") bytes)"

# --- Control data -----------------------------------------------------------
info=$(dpkg-deb --info "$deb")
echo "$info"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = harunire ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is $(field Architecture)"
for key in Maintainer Section Priority Description; do
  [ -n "$(field "$key")" ] || fail "no $key"
done
depends=$(field Depends)
# The fonts by hand, the libraries from dpkg-shlibdeps.
for dependency in fonts-ipaexfont-mincho fonts-ipaexfont-gothic libqt6widgets6 libqt6printsupport6 \
                  libsqlite3-0 libharfbuzz0b libjpeg62-turbo libexif12 libc6; do
  grep -qE "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

# --- Contents ---------------------------------------------------------------
contents=$(dpkg-deb --contents "$deb")
expected=(
  usr/bin/harunire usr/bin/yorimichi
  usr/share/applications/harunire.desktop usr/share/applications/yorimichi.desktop
  usr/share/metainfo/io.github.kobaltia.Harunire.metainfo.xml
  usr/share/man/man1/harunire.1.gz usr/share/man/man1/yorimichi.1.gz
  usr/share/doc/harunire/copyright usr/share/doc/harunire/changelog.gz
  usr/share/harunire/doc/help.html
  usr/share/harunire/postal/ken_all.zip
  usr/share/harunire/translations/qtbase_ja.qm
  usr/share/icons/hicolor/scalable/apps/harunire.svg
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/harunire.png")
done
for template in hagaki_yoko_jitaku hagaki_tate_jitaku hagaki_yoko_kinmusaki hagaki_tate_kinmusaki \
                hagaki_yoko_jitaku_all hagaki_tate_jitaku_all hagaki_yoko_kinmusaki_all \
                hagaki_tate_kinmusaki_all label_jitaku label_kinmusaki nenga_list; do
  expected+=("usr/share/harunire/templates/$template.fr3")
done
for path in "${expected[@]}"; do
  grep -q " \./$path\$" <<<"$contents" || fail "the package lacks /$path"
done
# Everything lives under /usr and belongs to root.
if grep -v ' \./usr/' <<<"$contents" | grep -qv ' \./$'; then
  fail "files outside /usr: $(grep -v ' \./usr/' <<<"$contents")"
fi
if awk '$2 != "root/root"' <<<"$contents" | grep -q .; then
  fail "files not owned by root"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"

# --- The desktop's judges ---------------------------------------------------
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.kobaltia.Harunire.metainfo.xml" ||
  fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/io.github.kobaltia.Harunire.metainfo.xml" ||
  fail "the metainfo does not name release $version"
for page in harunire yorimichi; do
  man_head=$(zcat "$root/usr/share/man/man1/$page.1.gz" | grep -m1 '^\.TH')
  grep -q "$version" <<<"$man_head" || fail "$page(1) does not carry $version: $man_head"
done
zcat "$root/usr/share/man/man1/harunire.1.gz" | grep -q 'mark\\-sent' || fail "harunire(1) lacks --mark-sent"

# lintian: errors fail, the rest is shown.
lintian_out=$(lintian --info "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "lintian:"
echo "${lintian_out:-  (nothing to say)}"
if grep -q '^E:' <<<"$lintian_out"; then
  fail "lintian reports errors"
fi

# --- The unpacked programs --------------------------------------------------
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
export USERPROFILE=$work/profile XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$USERPROFILE" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
harunire=$root/usr/bin/harunire
yorimichi=$root/usr/bin/yorimichi

[ "$("$harunire" --version)" = "harunire $version" ] || fail "harunire --version says $("$harunire" --version)"
[ "$("$yorimichi" --version)" = "yorimichi $version" ] || fail "yorimichi --version says $("$yorimichi" --version)"
for program in "$harunire" "$yorimichi"; do
  help=$("$program" --help) || fail "$program --help exits $?"
  grep -q -- '--version' <<<"$help" || fail "$program --help does not list --version"
done
"$yorimichi" --no-such-option >/dev/null 2>&1 && fail "yorimichi took an unknown option" || {
  code=$?
  [ "$code" = 2 ] || fail "yorimichi exits $code, not 2, on an unknown option"
}

# A postcard to PDF, from a template of the package.
"$helper" write-book || fail "could not write the test book"
"$harunire" --print "$root/usr/share/harunire/templates/hagaki_yoko_jitaku.fr3" --pdf "$work/card.pdf" ||
  fail "the unpacked harunire could not print"
if [ -f "$work/card.pdf" ]; then
  pages=$(pdfinfo "$work/card.pdf" | awk '/^Pages:/ {print $2}')
  [ "$pages" = 1 ] || fail "the card PDF has $pages pages"
  pdftoppm -r 254 -png -singlefile "$work/card.pdf" "$work/card"
  "$helper" check-page "$work/card.png" || fail "the printed card is not right"
fi

# The shipped postal data is found beside the program, not in the source tree
# it was built from: a KEN_ALL.CSV of three lines stands in for the unpacked
# zip, and a new book's first start must build its table from those three.
unzip -p "$root/usr/share/harunire/postal/ken_all.zip" KEN_ALL.CSV | head -n 3 >"$work/KEN_ALL.CSV" || true
rm "$root/usr/share/harunire/postal/ken_all.zip"
(cd "$work" && zip -q "$root/usr/share/harunire/postal/ken_all.zip" KEN_ALL.CSV)
book=$work/firststart
mkdir -p "$book"
"$harunire" "$book" >"$work/gui.log" 2>&1 &
gui_pid=$!
rows=0
for _ in $(seq 300); do
  if [ -f "$book/ZipAddrs.db" ]; then
    rows=$(sqlite3 "file:$book/ZipAddrs.db?mode=ro" 'SELECT count(*) FROM ZipAddrs' 2>/dev/null || echo 0)
    [ "$rows" != 0 ] && break
  fi
  kill -0 "$gui_pid" 2>/dev/null || break
  sleep 0.1
done
kill "$gui_pid" 2>/dev/null || true
wait "$gui_pid" 2>/dev/null || true
gui_pid=
[ "$rows" = 3 ] || { cat "$work/gui.log"; fail "the first start built $rows postal rows, not the 3 of the unpacked zip"; }

[ "$status" = 0 ] && echo "the package is sound"
exit "$status"
