#!/usr/bin/env bash
# Times Yorimichi's import of a KEN_ALL.CSV against the sqlite3 shell importing
# the same rows, converted to UTF-8 beforehand, into a table with the same index.
# The runs alternate so that both see the same load; medians and ratios of the
# wall-clock times at the end, and of the CPU times (user + system), which
# another load on the machine disturbs less. Then the peak memory: the import
# run from Yorimichi's real window (zipimport_memory, beside the bench binary)
# against that idle window, and the sqlite3 shell's peak for the same rows.
# Without a display the window runs on Qt's offscreen platform.
#
# usage: compare.sh [KEN_ALL.CSV] [runs] [zipimport_bench binary]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
csv=${1:-$root/../shared/data/KEN_ALL.CSV}
runs=${2:-7}
bench=${3:-${HARUNIRE_BUILD_DIR:-$root/build}/bench/zipimport/zipimport_bench}

memory=$(dirname "$bench")/zipimport_memory

for tool in iconv sqlite3 /usr/bin/time "$bench" "$memory"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Conversion, outside the timing: the shell cannot read CP932.
iconv -f CP932 -t UTF-8 "$csv" > "$work/all.csv"
# The seven stored fields alone; the file has no comma inside a field.
cut -d, -f3-9 "$work/all.csv" > "$work/stored.csv"

cat > "$work/all.sql" <<'SQL'
CREATE TABLE KenAll(Code, OldZip, ZipCode VARCHAR(7), TodohukenKana VARCHAR(8), SikutyosonKana VARCHAR(22),
  TyoikiKana VARCHAR(30), Todohuken VARCHAR(8), Sikutyoson VARCHAR(20), Tyoiki VARCHAR(40),
  F10, F11, F12, F13, F14, F15);
CREATE INDEX ZipCodeNdx ON KenAll(ZipCode);
.import --csv all.csv KenAll
SQL
cat > "$work/stored.sql" <<'SQL'
CREATE TABLE ZipAddrs(ZipCode VARCHAR(7), TodohukenKana VARCHAR(8), SikutyosonKana VARCHAR(22),
  TyoikiKana VARCHAR(30), Todohuken VARCHAR(8), Sikutyoson VARCHAR(20), Tyoiki VARCHAR(40));
CREATE INDEX ZipCodeNdx ON ZipAddrs(ZipCode);
.import --csv stored.csv ZipAddrs
SQL

# Prints the wall time and the CPU time of the command, in milliseconds.
time_ms() {
  local TIMEFORMAT='%3R %3U %3S' times
  times=$( { time "$@" >/dev/null; } 2>&1 )
  awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$times"
}

shell_import() {
  rm -f "$work/shell.db"
  (cd "$work" && sqlite3 shell.db < "$1")
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

names=(ours shell_all shell_stored)
for name in "${names[@]}"; do : > "$work/$name.wall"; : > "$work/$name.cpu"; done
for run in $(seq "$runs"); do
  line="run $run:"
  for name in "${names[@]}"; do
    case $name in
      ours) read -r wall cpu < <(time_ms "$bench" "$csv" 1 "$work") ;;
      shell_all) read -r wall cpu < <(time_ms shell_import all.sql) ;;
      shell_stored) read -r wall cpu < <(time_ms shell_import stored.sql) ;;
    esac
    echo "$wall" >> "$work/$name.wall"; echo "$cpu" >> "$work/$name.cpu"
    line+=" $name $wall ms (cpu $cpu ms)"
  done
  echo "$line"
done

rows=$(sqlite3 "$work/shell.db" 'SELECT count(*) FROM ZipAddrs')
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
declare -A wall cpu
for name in "${names[@]}"; do
  wall[$name]=$(median < "$work/$name.wall")
  cpu[$name]=$(median < "$work/$name.cpu")
done
echo "rows: $rows; medians of $runs runs, wall clock / CPU:"
echo "  yorimichi import (CP932, 7 columns, byte cut): ${wall[ours]} ms / ${cpu[ours]} ms"
echo "  sqlite3 .import, all 15 fields (UTF-8):         ${wall[shell_all]} ms / ${cpu[shell_all]} ms" \
  "  ratio $(ratio "${wall[ours]}" "${wall[shell_all]}") / $(ratio "${cpu[ours]}" "${cpu[shell_all]}")"
echo "  sqlite3 .import, the 7 stored fields (UTF-8):   ${wall[shell_stored]} ms / ${cpu[shell_stored]} ms" \
  "  ratio $(ratio "${wall[ours]}" "${wall[shell_stored]}") / $(ratio "${cpu[ours]}" "${cpu[shell_stored]}")"

echo "peak memory (resident), one run each:"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}; fi
"$memory" "$csv" 2>/dev/null | sed 's/^/  /'
rm -f "$work/shell.db"
(cd "$work" && /usr/bin/time -f %M -o shell.peak sqlite3 shell.db < all.sql)
awk '{ printf "  sqlite3 .import, all 15 fields: %.1f MB peak\n", $1 / 1024 }' "$work/shell.peak"
