#!/usr/bin/env bash
# Writes the records shown at start (display mark set) of an address file as
# CSV with the sqlite3 shell, converted to CP932 by iconv: the same rows and
# values as the program's export, for timing it against.
#
# Differences from the program's file: the shell quotes only values that need
# it, and orders by the reading's code points, as it lacks the Japanese order.
#
# usage: sqlite_csv.sh Jusho.db out.csv
set -euo pipefail
db=$1
out=$2

sqlite3 -readonly -csv -header -newline $'\r\n' "$db" <<'SQL' | iconv -f UTF-8 -t CP932 > "$out"
SELECT Counter AS "Counter",
       CASE WHEN IsDispData THEN 'True' ELSE 'False' END AS "表示",
       Renban AS "連番", Simei AS "氏名", Hurigana AS "フリガナ", SimeiKeisho AS "敬称",
       Renmei AS "連名", RenmeiKeisho AS "連名敬称", YubinBango AS "郵便番号",
       Jusho1 AS "住所１", Jusho2 AS "住所２", TelNumber AS "電話", KeitaiNumber AS "携帯",
       FaxNumber AS "ファックス", EMail AS "Eメール", Kaishamei AS "勤務先名",
       KaishaHurigana AS "勤務先フリガナ", Busho1 AS "部署１", Busho2 AS "部署２",
       Yakushokumei AS "役職", KaishaYubin AS "勤務先〒", KaishaJusho1 AS "勤務先住所１",
       KaishaJusho2 AS "勤務先住所２", KaishaTelNumber AS "勤務先電話", KaishaFaxNumber AS "勤務先FAX",
       CASE WHEN IsInsatu THEN 'True' ELSE 'False' END AS "IsInsatu",
       Sohusaki AS "送付先", Aidagara AS "間柄", Oboegaki AS "覚書き",
       strftime('%Y/%m/%d', Tanjobi) AS "誕生日", Seibetu AS "性別", Bikou AS "備考",
       strftime('%Y/%m/%d', Sakuseibi) AS "登録日", strftime('%Y/%m/%d', Kosinbi) AS "更新日",
       Gazou AS "画像"
FROM Jusho
WHERE IsDispData
ORDER BY Hurigana, rowid;
SQL
