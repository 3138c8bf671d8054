#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace yorimichi {

// Fields of every line of KEN_ALL.CSV.
inline constexpr int kKenAllFields = 15;

// Splits a line of KEN_ALL.CSV into fields (as splitCommaText does, into the
// buffers given) and says what keeps it from being a record of the file, as
// the rest of a Japanese sentence that starts with the line's number, e.g.
// "の項目が足りません (13 項目、15 項目必要)". Nothing when the line is a
// record, or blanks only (then fields is empty). bytes is the line as read,
// text the same decoded from CP932.
std::optional<QString> kenAllLineProblem(QByteArrayView bytes, QStringView text, std::vector<QStringView> &fields,
                                         QString &unquoted);

} // namespace yorimichi
