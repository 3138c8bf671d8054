#pragma once

#include <QByteArray>

namespace store {

class Dataset;
class NengaRecord;

struct NengaCsv {
    QByteArray bytes;  // CP932, CRLF line ends
    int rows = 0;      // lines after the header
    int replaced = 0;  // characters CP932 cannot encode, written as "?"
};

// 「年賀状の記録」: one line per shown address and recorded year, addresses in
// display order and years oldest first; the header names the address table's
// columns by their labels as the address export does, then 年, 出, 受, 喪 and
// メモ. Values are quoted like the address export's, marks as True/False.
// Reads the stored rows without moving the cursor.
NengaCsv nengaRecordCsv(const Dataset &addresses, const NengaRecord &record);

} // namespace store
