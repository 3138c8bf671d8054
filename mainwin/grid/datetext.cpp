/*
 * Converts between typed text and dates; the text dateText writes can be parsed again by the first
 * format.
 */
#include "datetext.h"

#include <QDate>

namespace mainwin {

std::optional<QVariant> parseDateText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVariant();
    static const QString formats[] = {QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-M-d"),
                                      QStringLiteral("yyyyMMdd")};
    // "2024-3-5" fails the first format and matches the second; "2024/2/30" is no real day, so it
    // fails all three.
    for (const QString &format : formats) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return QVariant(date);
    }
    return std::nullopt;
}

QString dateText(const QVariant &value)
{
    const QDate date = value.toDate();
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

} // namespace mainwin
