#!/usr/bin/env bash
# Prints a postcard through a real CUPS: starts a private cupsd (own config,
# spool, port and socket) with a cups-pdf queue, prints with the command line,
# and checks the PDF that comes out: one page, postcard size, its text set in
# an embedded font, the postal digits centred in Japan Post's frame.
# Needs root (cupsd and the cups-pdf backend); stops its cupsd at the end.
#   cups_e2e.sh <harunire program> <helper>
set -euo pipefail
harunire=$1
helper=$2

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the CUPS end-to-end test needs root"
  exit 77
fi
for tool in cupsd lpadmin lpstat pdfinfo pdffonts pdftoppm; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (bash scripts/deps.sh --tests installs it)"
    exit 77
  fi
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || { echo "SKIP: printer-driver-cups-pdf is missing"; exit 77; }

work=$(mktemp -d /tmp/harunire-cups.XXXXXX)
# Filters run as the lp user and must reach the spool.
chmod 755 "$work"
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  if [ -n "${pdf:-}" ]; then rm -f "$pdf"; fi
  if [ "${out_dir_existed:-yes}" = no ]; then rmdir "$out_dir" 2>/dev/null || true; fi
}
trap cleanup EXIT

mkdir -p "$work"/{root,spool,cache,state,tmp,log,profile,config}
chmod 1777 "$work/tmp"
chmod 710 "$work/spool"
chgrp lp "$work/spool" 2>/dev/null || true
socket="$work/cups.sock"
port=$(( 42000 + $$ % 10000 ))

cat >"$work/root/cups-files.conf" <<CONF
ServerRoot $work/root
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ServerBin /usr/lib/cups
DataDir /usr/share/cups
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
SystemGroup root
FileDevice No
CONF
cat >"$work/root/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Listen $socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
# cups-pdf reads only /etc/cups/cups-pdf.conf, which Debian sets to write
# into the printing user's ~/PDF; the file is taken away at the end.
out_dir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
out_dir_existed=no
[ -d "$out_dir" ] && out_dir_existed=yes

cupsd -f -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" &
cupsd_pid=$!
for _ in $(seq 50); do
  [ -S "$socket" ] && break
  sleep 0.1
done
[ -S "$socket" ] || { echo "cupsd did not start"; cat "$work/log/error_log" || true; exit 1; }
export CUPS_SERVER=$socket

queue=HarunireTest
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd"
lpstat -p "$queue"

# A book with one person, on a private profile.
export USERPROFILE="$work/profile" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
"$helper" write-book

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
"$harunire" --print hagaki_yoko_jitaku.fr3 --printer "$queue"

# Wait for the job to leave the queue and its PDF to appear.
pdf=
for _ in $(seq 300); do
  pdf=$(find "$out_dir" -name 'hagaki_yoko_jitaku*.pdf' -newer "$work/root/cupsd.conf" 2>/dev/null | head -n1 || true)
  if [ -n "$pdf" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then
    break
  fi
  sleep 0.2
done
if [ -z "$pdf" ]; then
  echo "no PDF came out of the queue"
  lpstat -W all -o || true
  tail -n 40 "$work/log/error_log" || true
  exit 1
fi
echo "PDF from the queue: $pdf"
info=$(pdfinfo "$pdf")
echo "$info"
fonts=$(pdffonts "$pdf")
echo "$fonts"

status=0
pages=$(awk '/^Pages:/ {print $2}' <<<"$info")
[ "$pages" = 1 ] || { echo "FAIL: $pages pages, not 1"; status=1; }
# 100 x 148 mm is 283.5 x 419.5 points; the printer path rounds to whole points.
read -r width height < <(awk '/^Page size:/ {print $3, $5}' <<<"$info")
awk -v w="$width" -v h="$height" 'BEGIN { exit !(w > 281 && w < 286 && h > 417 && h < 422) }' ||
  { echo "FAIL: page size $width x $height pt is not a postcard"; status=1; }
# The text arrives as text in an embedded font, not as outlines or a picture.
# (The queue's PostScript step turns the font into a Type 3 font and loses
# its Unicode names, so the words themselves cannot be read back.)
[ "$(tail -n +3 <<<"$fonts" | grep -c ' yes ')" -ge 1 ] || { echo "FAIL: no embedded font: the text is not text"; status=1; }
# Where the text lands: rendered at 254 dpi, ten pixels to the millimetre.
pdftoppm -r 254 -png -singlefile "$pdf" "$work/page" 2>/dev/null
"$helper" check-page "$work/page.png" || status=1
exit $status
