#pragma once

#include <QByteArray>

namespace store {

class Dataset;
class SqliteDb;

struct NengaCsv {
    QByteArray bytes;  // CP932, CRLF line ends
    int rows = 0;      // lines after the header
    int replaced = 0;  // characters CP932 cannot encode, written as "?"
};

// 「年賀状の記録」: one line per shown address and recorded year, addresses in
// display order and years oldest first; the header names the address table's
// columns by their labels as the address export does, then 年, 出, 受, 喪 and
// メモ. Values are quoted like the address export's, marks as True/False.
// Reads through db (the data module's connection) without moving the cursor.
NengaCsv nengaRecordCsv(SqliteDb &db, const Dataset &addresses);

} // namespace store
