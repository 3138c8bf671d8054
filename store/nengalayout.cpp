#include "nengalayout.h"

namespace store {

const TableLayout &nengaLayout()
{
    // One row per address and year; the key is the pair. The index serves the
    // season's selections and counts, which read the marks of one year of
    // every address: holding the marks and the address, it answers them alone.
    static const TableLayout layout{
        QStringLiteral("Nenga"),
        {
            {QStringLiteral("MasterCounter"), ColumnType::Integer, 0, QStringLiteral("住所の通し番号"), true},
            {QStringLiteral("Nendo"), ColumnType::Integer, 0, QStringLiteral("年"), true},
            {QStringLiteral("Sousin"), ColumnType::Boolean, 0, QStringLiteral("出"), true},
            {QStringLiteral("Jusin"), ColumnType::Boolean, 0, QStringLiteral("受"), true},
            {QStringLiteral("Mochu"), ColumnType::Boolean, 0, QStringLiteral("喪"), true},
            {QStringLiteral("Memo"), ColumnType::Memo, 0, QStringLiteral("メモ")},
        },
        QString(),
        QStringLiteral("NendoIdx"),
        QStringLiteral("Nendo"),
        {},
        {QStringLiteral("MasterCounter"), QStringLiteral("Nendo")},
        {QStringLiteral("Mochu"), QStringLiteral("Jusin"), QStringLiteral("Sousin"), QStringLiteral("MasterCounter")},
    };
    return layout;
}

} // namespace store
