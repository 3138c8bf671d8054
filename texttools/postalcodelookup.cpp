/*
 * Looks up postal codes in both directions over the attached "ZipAddrs" table and writes the
 * chosen result into the current address record. Both lookups first check that the table is open,
 * then search, ask the user where the answer is ambiguous or would replace something, and call
 * edit() only after that, so a refusal leaves the record as it was. Code to address is a query on
 * each call. Address to code goes through an index of the whole table, which
 * LazyPostalAddressIndex builds on a background thread or on first use and keeps until reset().
 */
#include "postalcodelookup.h"

#include "store/dataset.h"
#include "store/dtmjushoroku.h"
#include "store/prompter.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"

#include <QFileInfo>
#include <algorithm>

namespace texttools {

namespace {

// PostalRowReader and buildPostalAddressIndex() read these columns by position, 0 to 4, so the
// order here must match both. The trailing space lets a WHERE or ORDER BY clause be appended
// directly.
const QString kRowColumns = QStringLiteral(
    "SELECT \"Counter\", \"ZipCode\", \"Todohuken\", \"Sikutyoson\", \"Tyoiki\" FROM \"ZipAddrs\".\"ZipAddrs\" ");

// Reads the rows of a query over kRowColumns one at a time. A city's rows come
// together, so its prefecture and city are decoded once and shared.
class PostalRowReader {
public:
    // Keeps only a reference: the statement must outlive the reader, with its parameters bound
    // before the first next().
    explicit PostalRowReader(store::SqliteStatement &query) : m_query(query) {}

    std::optional<PostalRow> next()
    {
        if (!m_query.step())
            return std::nullopt;
        return PostalRow{m_query.columnInt(0), m_query.columnText(1), shared(2, m_prefecture),
                         shared(3, m_city), m_query.columnText(4)};
    }

private:
    struct Decoded {
        QByteArray bytes;
        QString text;
    };
    QString shared(int column, Decoded &last)
    {
        const QByteArrayView bytes = m_query.columnUtf8(column);
        // Compares raw bytes, so UTF-8 is decoded only when the value changes. The rows of one
        // city then share a single QString through Qt's implicit sharing.
        if (bytes != last.bytes) {
            last.bytes = bytes.toByteArray();
            last.text = QString::fromUtf8(bytes);
        }
        return last.text;
    }

    store::SqliteStatement &m_query;
    Decoded m_prefecture;
    Decoded m_city;
};

std::vector<PostalRow> readRows(store::SqliteStatement &query)
{
    std::vector<PostalRow> rows;
    PostalRowReader reader(query);
    while (std::optional<PostalRow> row = reader.next())
        rows.push_back(std::move(*row));
    return rows;
}

// The whole table is read once: mapped into memory, SQLite reads its pages
// without copying each one. The mapping goes with the reading, so it never
// counts towards the program's memory afterwards.
class MappedWhileReading {
public:
    // The limit is in bytes: 268435456 is 256 × 1024 × 1024, or 256 MiB. It applies to the
    // attached "ZipAddrs" schema alone.
    explicit MappedWhileReading(store::SqliteDb &db) : m_db(db)
    {
        m_db.exec(QStringLiteral("PRAGMA \"ZipAddrs\".mmap_size = 268435456"));
    }
    ~MappedWhileReading()
    {
        // An exception leaving a destructor would end the program, so a failure to switch the
        // mapping off is swallowed.
        try {
            m_db.exec(QStringLiteral("PRAGMA \"ZipAddrs\".mmap_size = 0"));
        } catch (const store::StoreError &) {
            // Reading the table through the mapping is as safe as without it.
        }
    }
    MappedWhileReading(const MappedWhileReading &) = delete;
    MappedWhileReading &operator=(const MappedWhileReading &) = delete;

private:
    store::SqliteDb &m_db;
};

void requireOpenZipTable(store::TDtmJushoroku &dm)
{
    if (!dm.DBTableZipAddrs().isActive())
        throw store::StoreError(QStringLiteral("テーブル ZipAddrs が開かれていません。"));
}

// What the postal-code box holds besides its mask: digits the user typed.
QString typedDigits(const QString &shownCode)
{
    QString digits;
    for (QChar c : shownCode) {
        // Drops only hyphens, mask underscores and blanks; whatever else the box holds is kept.
        // "100-00__" gives "10000", and an untouched mask gives an empty string.
        if (c != u'-' && c != u'_' && !c.isSpace())
            digits += c;
    }
    return digits;
}

// Nothing found: in a table without rows nothing could be.
void tellNotFound(store::TDtmJushoroku &dm, store::Prompter &prompter, const QString &notFound)
{
    prompter.warning(dm.postalTableIsEmpty() ? postalTableEmptyMessage() : notFound);
}

} // namespace

QString postalTablePreparingMessage()
{
    return QStringLiteral("郵便番号の表を準備しています。しばらくしてからもう一度お試しください。");
}

QString postalTableEmptyMessage()
{
    return QStringLiteral("郵便番号の表が空です。寄り道で KEN_ALL.CSV から作ってください。");
}

QString townNotFoundMessage()
{
    return QStringLiteral("町域が見つかりませんでした。");
}

QString townNotFoundMark()
{
    return QStringLiteral("（町域が見つかりません）");
}

QString zipCodeFromShownText(const QString &shownCode)
{
    QString code = shownCode;
    // Mask underscores stay: "100-00__" becomes "10000__", which the exact comparison in
    // readPostalRows() does not match to codes beginning with 10000.
    code.remove(u'-');
    return code;
}

std::vector<PostalRow> readPostalRows(store::SqliteDb &db, const QString &zipCode)
{
    store::SqliteStatement query =
        db.prepare(kRowColumns + QStringLiteral("WHERE \"ZipCode\" = ? ORDER BY \"Counter\""));
    query.bindText(1, zipCode);
    return readRows(query);
}

std::vector<PostalRow> readAllPostalRows(store::SqliteDb &db)
{
    store::SqliteStatement query = db.prepare(kRowColumns + QStringLiteral("ORDER BY \"Counter\""));
    return readRows(query);
}

QStringList findZipAddresses(store::SqliteDb &db, const QString &zipCode)
{
    QStringList addresses;
    // Joining comes before cleaning, because a town area split over several rows is complete only
    // once joined. One row may yield several towns, and different rows the same address, hence the
    // check for duplicates below.
    for (const PostalRow &row : joinSplitTownAreas(readPostalRows(db, zipCode))) {
        for (const QString &town : cleanTownArea(row.city, row.townArea)) {
            const QString address = row.prefecture + row.city + town;
            if (!addresses.contains(address))
                addresses << address;
        }
    }
    return addresses;
}

LookupOutcome lookUpAddress(store::TDtmJushoroku &dm, const QString &shownCode, AddressSide side,
                            store::Prompter &prompter)
{
    requireOpenZipTable(dm);
    const QStringList found = findZipAddresses(dm.database(), zipCodeFromShownText(shownCode));
    if (found.isEmpty()) {
        tellNotFound(dm, prompter, QStringLiteral("住所が見つかりませんでした。"));
        return LookupOutcome::NotFound;
    }
    qsizetype chosen = 0;
    if (found.size() > 1) {
        const std::optional<qsizetype> choice = prompter.chooseFromList(
            QStringLiteral("住所の選択"),
            QStringLiteral("この郵便番号には複数の地域があります。\n入力する住所を選んでください。"), found);
        // The answer is used as an index into found, so one outside the list counts as no choice.
        if (!choice || *choice < 0 || *choice >= found.size())
            return LookupOutcome::Declined;
        chosen = *choice;
    }

    store::Dataset &addresses = dm.DBTableJushoroku();
    const QStringView line1 = addressLineColumns(side).line1;
    // Blanks alone do not count as an address; ideographic spaces do.
    if (!store::trimmedName(addresses.text(line1)).isEmpty()
        && !prompter.confirmYesNo(QStringLiteral("すでに住所が入力されています。\n検索結果で置き換えますか？")))
        return LookupOutcome::Declined;

    // Reached only after every question is answered. A refused edit() is reported as Declined,
    // since nothing was written.
    if (!addresses.edit())
        return LookupOutcome::Declined;
    addresses.setText(line1, found[chosen]);
    return LookupOutcome::Written;
}

std::unique_ptr<PostalAddressIndex> buildPostalAddressIndex(store::SqliteDb &db)
{
    // Row by row, from the bytes SQLite holds: the table itself is never held
    // in memory, and a row's text becomes a string only where the index keeps it.
    auto index = std::make_unique<PostalAddressIndex>();
    {
        // The highest rowid stands in for the row count without a scan of the table. It is only a
        // hint for reserve(): gaps make it too high, and the clamp turns 5,000,000 into 1,000,000
        // and a negative value into 0.
        store::SqliteStatement highest = db.prepare(QStringLiteral("SELECT max(rowid) FROM \"ZipAddrs\".\"ZipAddrs\""));
        if (highest.step())
            index->reserve(std::clamp<qint64>(highest.columnInt(0), 0, 1'000'000));
    }
    // Declared before the query so that it is destroyed after it: the statement is finished before
    // the mapping is switched off.
    const MappedWhileReading mapped(db);
    store::SqliteStatement query = db.prepare(kRowColumns + QStringLiteral("ORDER BY \"Counter\""));
    SplitTownAreaJoiner joiner;
    while (query.step()) {
        const PostalRowUtf8 row{query.columnInt(0), query.columnUtf8(1), query.columnUtf8(2), query.columnUtf8(3),
                                query.columnUtf8(4)};
        // A row is complete only when the joiner has seen that the next one does not continue it,
        // so rows reach the index late. Without finish() after the loop the last one would be
        // lost.
        if (joiner.add(row))
            index->add(joiner.completed());
    }
    if (joiner.finish())
        index->add(joiner.completed());
    return index;
}

LazyPostalAddressIndex::~LazyPostalAddressIndex()
{
    // The future of std::async waits for its thread as it goes.
}

void LazyPostalAddressIndex::prepare(const QString &zipAddrsFile)
{
    // valid() stays true after the thread has finished, until get() or reset() takes the future,
    // so a finished but uncollected build also counts as begun.
    if (m_index || m_preparing.valid() || !QFileInfo(zipAddrsFile).isFile())
        return;
    // The path is captured by value because the thread outlives this call. No member is touched
    // from the thread; the result travels only through the future. Attaching the file under the
    // same schema name lets the same SQL run on this connection.
    m_preparing = std::async(std::launch::async, [zipAddrsFile] {
        store::SqliteDb db(QStringLiteral(":memory:"));
        db.attach(zipAddrsFile, QStringLiteral("ZipAddrs"));
        db.exec(QStringLiteral("PRAGMA query_only = ON"));
        return buildPostalAddressIndex(db);
    });
}

// The reference stays good until reset() or the end of this object. No lock guards the members, so
// calls from several threads would have to be serialized by the caller.
const PostalAddressIndex &LazyPostalAddressIndex::get(store::SqliteDb &db)
{
    if (m_index)
        return *m_index;
    if (m_preparing.valid()) {
        try {
            // Blocks until the thread is done. The future is spent whether this returns or throws,
            // so a failed preparation is not met again on the next call.
            m_index = m_preparing.get();
        } catch (const store::StoreError &) {
            // Read once more below, where a failure reaches the caller.
        }
    }
    if (!m_index)
        m_index = buildPostalAddressIndex(db);
    return *m_index;
}

void LazyPostalAddressIndex::reset()
{
    // wait() does not rethrow, so a failed preparation is dropped silently here. The thread's own
    // connection is a local of its function and is gone by the time this returns.
    if (m_preparing.valid())
        m_preparing.wait();
    m_preparing = {};
    m_index.reset();
}

QString shownPostalCode(const QString &zipCode)
{
    // Anything but seven characters is returned unchanged, as there is no sure place for the
    // hyphen.
    if (zipCode.size() != 7)
        return zipCode;
    return zipCode.left(3) + u'-' + zipCode.mid(3);
}

LookupOutcome lookUpPostalCode(store::TDtmJushoroku &dm, const QString &shownCode, AddressSide side,
                               store::Prompter &prompter, LazyPostalAddressIndex &index)
{
    requireOpenZipTable(dm);
    store::Dataset &addresses = dm.DBTableJushoroku();
    const AddressLineColumns columns = addressLineColumns(side);
    const PostalSearch search = index.get(dm.database()).search(addresses.text(columns.line1));
    const QList<PostalMatch> &found = search.matches;
    if (search.outcome == PostalSearch::Outcome::NoCity) {
        tellNotFound(dm, prompter, QStringLiteral("郵便番号が見つかりませんでした。"));
        return LookupOutcome::NotFound;
    }
    // A city matched, so the table has rows and the message about an empty table cannot apply.
    if (found.isEmpty()) {
        prompter.warning(townNotFoundMessage());
        return LookupOutcome::NotFound;
    }
    // The city's own code for a town the table does not list is never written
    // unasked: the card would go out with a plausible wrong code.
    const bool guess = search.outcome == PostalSearch::Outcome::TownNotFound;
    qsizetype chosen = 0;
    if (found.size() > 1 || guess) {
        QStringList items;
        // Items are built in the order of found, so the chosen position is valid for both lists.
        for (const PostalMatch &match : found)
            items << shownPostalCode(match.zipCode) + u'\u3000' + match.address +
                         (match.townNotFound ? townNotFoundMark() : QString());
        const QString why = guess ? QStringLiteral("この住所の町域は郵便番号の表にありません。")
                                  : QStringLiteral("この住所に当てはまる郵便番号が複数あります。");
        const std::optional<qsizetype> choice = prompter.chooseFromList(
            QStringLiteral("郵便番号の選択"), why + QStringLiteral("\n入力する郵便番号を選んでください。"), items);
        if (!choice || *choice < 0 || *choice >= found.size())
            return LookupOutcome::Declined;
        chosen = *choice;
    }

    const QString entered = typedDigits(shownCode);
    // A box showing "100-0005" is compared as "1000005", so finding the same code again raises no
    // question. A partly typed code such as "100-____" differs and does ask.
    if (!entered.isEmpty() && entered != found[chosen].zipCode
        && !prompter.confirmYesNo(QStringLiteral("すでに郵便番号が入力されています。\n検索結果で置き換えますか？")))
        return LookupOutcome::Declined;

    if (!addresses.edit())
        return LookupOutcome::Declined;
    addresses.setText(columns.postalCode, shownPostalCode(found[chosen].zipCode));
    return LookupOutcome::Written;
}

} // namespace texttools
