#!/usr/bin/env bash
# The reference for the import: the same CSV file converted from CP932 by
# iconv and loaded by the sqlite3 shell's .import into an empty address table
# of the same layout, in one transaction as .import does it; with a list of
# photos ("number,path" a line), the same JPEG files are loaded into the photo
# table with readfile(), each tied to its address, in one transaction.
#
# usage: sqlite_import.sh Jusho.db Gazou.db in.csv [photos.csv]
set -euo pipefail
db=$1
photo_db=$2
csv=$3
photos=${4:-}
utf8=$(mktemp)
trap 'rm -f "$utf8"' EXIT
iconv -f CP932 -t UTF-8 "$csv" > "$utf8"
sqlite3 "$db" ".import --csv --skip 1 $utf8 Jusho"
if [ -n "$photos" ]; then
  sqlite3 "$photo_db" <<SQL
CREATE TEMP TABLE list (number INTEGER, path TEXT);
.import --csv $photos list
BEGIN;
INSERT INTO Gazou (Counter, MasterCounter, Gazou) SELECT number, number, readfile(path) FROM list;
COMMIT;
SQL
fi
