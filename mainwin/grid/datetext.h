#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace mainwin {

// The date typed into a cell: blank is a cleared date (a null value); a date is
// yyyy/MM/dd, with or without leading zeros, or yyyy-MM-dd or yyyyMMdd.
// Nothing when the text is no date.
std::optional<QVariant> parseDateText(const QString &text);

// How a cell shows a date: yyyy/MM/dd, blank for none.
QString dateText(const QVariant &value);

} // namespace mainwin
