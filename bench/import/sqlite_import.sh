#!/usr/bin/env bash
# The reference for the import: the same CSV file converted from CP932 by
# iconv and loaded by the sqlite3 shell's .import into an empty address table
# of the same layout, in one transaction as .import does it.
#
# usage: sqlite_import.sh Jusho.db in.csv
set -euo pipefail
db=$1
csv=$2
utf8=$(mktemp)
trap 'rm -f "$utf8"' EXIT
iconv -f CP932 -t UTF-8 "$csv" > "$utf8"
sqlite3 "$db" ".import --csv --skip 1 $utf8 Jusho"
