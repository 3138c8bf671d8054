#!/usr/bin/env bash
# Times Yorimichi's import of a KEN_ALL.CSV against the sqlite3 shell importing
# the same rows, converted to UTF-8 beforehand, into a table with the same index.
# The runs alternate so that both see the same load; medians and ratios at the end.
#
# usage: compare.sh [KEN_ALL.CSV] [runs] [zipimport_bench binary]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
csv=${1:-$root/../shared/data/KEN_ALL.CSV}
runs=${2:-7}
bench=${3:-${HARUNIRE_BUILD_DIR:-$root/build}/bench/zipimport/zipimport_bench}

for tool in iconv sqlite3 "$bench"; do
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

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Prints the wall time of the command in milliseconds.
time_ms() {
  local start end
  start=$(now_ms)
  "$@" >/dev/null
  end=$(now_ms)
  echo $(( end - start ))
}

shell_import() {
  rm -f "$work/shell.db"
  (cd "$work" && sqlite3 shell.db < "$1")
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: > "$work/ours"; : > "$work/shell_all"; : > "$work/shell_stored"
for run in $(seq "$runs"); do
  ours=$(time_ms "$bench" "$csv" 1 "$work")
  all=$(time_ms shell_import all.sql)
  stored=$(time_ms shell_import stored.sql)
  echo "run $run: yorimichi $ours ms, sqlite3 all fields $all ms, sqlite3 stored fields $stored ms"
  echo "$ours" >> "$work/ours"; echo "$all" >> "$work/shell_all"; echo "$stored" >> "$work/shell_stored"
done

rows=$(sqlite3 "$work/shell.db" 'SELECT count(*) FROM ZipAddrs')
ours=$(median < "$work/ours")
all=$(median < "$work/shell_all")
stored=$(median < "$work/shell_stored")
echo "rows: $rows; medians of $runs runs:"
echo "  yorimichi import (CP932, 7 columns, byte cut):  $ours ms"
echo "  sqlite3 .import, all 15 fields (UTF-8):          $all ms   ratio $(awk -v a="$ours" -v b="$all" 'BEGIN { printf "%.2f", a / b }')"
echo "  sqlite3 .import, the 7 stored fields (UTF-8):    $stored ms   ratio $(awk -v a="$ours" -v b="$stored" 'BEGIN { printf "%.2f", a / b }')"
