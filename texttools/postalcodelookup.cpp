#include "postalcodelookup.h"

#include "dataset.h"
#include "dtmjushoroku.h"
#include "prompter.h"
#include "sqlitedb.h"
#include "storeerror.h"

namespace texttools {

QString zipCodeFromShownText(const QString &shownCode)
{
    QString code = shownCode;
    code.remove(u'-');
    return code;
}

std::optional<QString> findZipAddress(store::SqliteDb &db, const QString &zipCode)
{
    // Several rows can share a code; the first imported one wins.
    store::SqliteStatement query = db.prepare(QStringLiteral(
        "SELECT \"Todohuken\", \"Sikutyoson\", \"Tyoiki\" FROM \"ZipAddrs\".\"ZipAddrs\" "
        "WHERE \"ZipCode\" = ? ORDER BY \"Counter\" LIMIT 1"));
    query.bindText(1, zipCode);
    if (!query.step())
        return std::nullopt;
    return query.columnText(0) + query.columnText(1) + query.columnText(2);
}

LookupOutcome lookUpAddress(store::TDtmJushoroku &dm, const QString &shownCode, AddressSide side,
                            store::Prompter &prompter)
{
    if (!dm.DBTableZipAddrs().isActive())
        throw store::StoreError(QStringLiteral("テーブル ZipAddrs が開かれていません。"));
    const std::optional<QString> found = findZipAddress(dm.database(), zipCodeFromShownText(shownCode));
    if (!found) {
        prompter.warning(QStringLiteral("住所が見つかりませんでした。"));
        return LookupOutcome::NotFound;
    }

    store::Dataset &addresses = dm.DBTableJushoroku();
    const QStringView line1 = addressLineColumns(side).line1;
    // Blanks alone do not count as an address; ideographic spaces do.
    if (!store::trimmedName(addresses.text(line1)).isEmpty()
        && !prompter.confirmYesNo(QStringLiteral("すでに住所が入力されています。\n検索結果で置き換えますか？")))
        return LookupOutcome::Declined;

    if (!addresses.edit())
        return LookupOutcome::Declined;
    addresses.setText(line1, *found);
    return LookupOutcome::Written;
}

} // namespace texttools
