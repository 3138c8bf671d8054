#!/usr/bin/env bash
# End-to-end test of the reading capture with a real input method (fcitx5 +
# Mozc on a private X server): starts PROGRAM with a fresh data directory and
# profile, types "yamada", Space, Enter into plKanaDBEdit1 on the card page and
# checks that DBEditHurigana reads ヤマダ. Reads the widgets through the
# program's HARUNIRE_TEST_DUMP hook. Must run as root (ime-session needs it).
#   ime_e2e.sh IME_SESSION PROGRAM
set -euo pipefail
ime=${1:?usage: ime_e2e.sh IME_SESSION PROGRAM}
program=${2:?usage: ime_e2e.sh IME_SESSION PROGRAM}
expected_reading=ヤマダ

fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "must run as root: the input-method session runs its programs as another user"
[ -x "$ime" ] || fail "no input-method session script at $ime"
[ -x "$program" ] || fail "no program at $program"

dir=$(mktemp -d /tmp/harunire-ime-e2e.XXXXXX)
session_started=
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    for log in program.log fcitx5.log; do
      [ -f "$dir/$log" ] && { echo "--- $log"; tail -n 30 "$dir/$log"; }
    done
    [ -f "$dir/dump" ] && { echo "--- widget texts"; cat "$dir/dump"; }
  fi
  if [ -s "$dir/program.pid" ]; then kill "$(cat "$dir/program.pid")" 2>/dev/null || true; fi
  if [ -n "$session_started" ]; then "$ime" stop "$dir" >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

session_started=1
"$ime" start "$dir"
as_session() { "$ime" exec "$dir" "$@"; }

# The program runs as the session's user: give it its own copy if it cannot
# reach the build tree, a fresh data directory and a profile inside the session.
mkdir -p "$dir/data" "$dir/home/Documents" "$dir/home/.config" "$dir/bin"
if ! runuser -u imeuser -- test -x "$program"; then
  cp "$program" "$dir/bin/" && program=$dir/bin/$(basename "$program")
fi
chown -R imeuser "$dir/data" "$dir/home" "$dir/bin"

as_session sh -c 'echo $$ >"$0/program.pid"; exec env "$@"' "$dir" \
  USERPROFILE="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_CACHE_HOME="$dir/home/.cache" \
  HARUNIRE_TEST_START_PAGE=card HARUNIRE_TEST_CLICK=追加 HARUNIRE_TEST_FOCUS=plKanaDBEdit1 \
  HARUNIRE_TEST_DUMP="$dir/dump" "$program" "$dir/data" >"$dir/program.log" 2>&1 &

# Waits until the dump holds the line $1, at most $2 tenths of a second.
wait_for_line() {
  for _ in $(seq "$2"); do
    grep -qxF -- "$1" "$dir/dump" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

wid=$(timeout 30 "$ime" exec "$dir" xdotool search --sync --onlyvisible --name 'ハルニレ' | head -n 1) ||
  fail "the program's window did not appear"
[ -n "$wid" ] || fail "the program's window did not appear"
as_session xdotool windowfocus --sync "$wid"
wait_for_line "@focus=plKanaDBEdit1" 100 || fail "plKanaDBEdit1 did not get the focus"
"$ime" on "$dir"
sleep 0.4

as_session xdotool type --delay 60 yamada
sleep 0.4
as_session xdotool key space
sleep 0.4
as_session xdotool key Return

wait_for_line "DBEditHurigana=$expected_reading" 100 ||
  fail "DBEditHurigana does not read $expected_reading"
echo "PASS: typing yamada, Space, Enter in plKanaDBEdit1 put $expected_reading into DBEditHurigana"
