/*
 * Imports an address file into an open address book, or previews that import without writing. Both
 * paths draw prepared records one at a time and hand them to a classifier, which loads the book's
 * duplicate keys when it is built, settles the action and keeps the counts. After an add, the loop
 * must register the record's keys, so that a later twin in the same file counts as a duplicate.
 * The import also passes each accepted record to a writer of prepared statements. Its reads and
 * writes share one transaction, and the datasets are refreshed after the commit.
 */
#include "addressimport.h"

#include "importerror.h"
#include "importphoto.h"
#include "preparedrecords.h"
#include "store/addresslayouts.h"
#include "store/dtmjushoroku.h"
#include "store/progress.h"
#include "store/sqlitedb.h"

#include <QHash>
#include <memory>

namespace importing {

namespace {

// Maps each key to the Counter of an address, in memory, so that matching a record needs no query.
class DuplicateIndex {
public:
    void load(store::SqliteDb &db)
    {
        // The layout's name serves as both schema and table name; arg() fills every %1 in the
        // text.
        const QString table = store::jushoLayout().name;
        store::SqliteStatement rows = db.prepare(
            QStringLiteral("SELECT Counter, Simei, YubinBango, Hurigana, TelNumber FROM \"%1\".\"%1\"").arg(table));
        while (rows.step())
            add(duplicateKeys(rows.columnText(1), rows.columnText(2), rows.columnText(3), rows.columnText(4)),
                rows.columnInt(0));
    }
    // The name key is tried before the reading key: a record matching address 5 by name and
    // address 9 by reading gives 5.
    std::optional<qint64> find(const DuplicateKeys &keys) const
    {
        for (const auto &[index, key] :
             {std::pair{&m_byName, &keys.byName}, std::pair{&m_byReading, &keys.byReading}}) {
            if (key->isEmpty())
                continue;
            if (const auto it = index->constFind(*key); it != index->constEnd())
                return *it;
        }
        return std::nullopt;
    }
    // The first address of a key is the one it finds.
    void add(const DuplicateKeys &keys, qint64 counter)
    {
        // QHash::insert would replace an earlier Counter, hence the contains() test. The two keys
        // are entered independently: an address whose name key is taken can still be found by its
        // reading.
        if (!keys.byName.isEmpty() && !m_byName.contains(keys.byName))
            m_byName.insert(keys.byName, counter);
        if (!keys.byReading.isEmpty() && !m_byReading.contains(keys.byReading))
            m_byReading.insert(keys.byReading, counter);
    }

private:
    // In a preview, the value is -1 for an address that comes from the file itself.
    QHash<QString, qint64> m_byName;
    QHash<QString, qint64> m_byReading;
};

// Decides what becomes of each address, and counts it.
class Classifier {
public:
    // The index is a snapshot taken here; addresses written later are known to it only through
    // added().
    Classifier(store::SqliteDb &db, DuplicatePolicy policy) : m_policy(policy) { m_index.load(db); }

    // The row without its record, which the caller copies where it keeps one.
    PreviewRow classify(const PreparedRecord &prepared)
    {
        const ImportRecord &record = prepared.record;
        // The action starts as Add, so a named record without a match passes both branches below
        // unchanged.
        PreviewRow row;
        ++m_counts.read;
        // The name test comes first: a nameless record that would match by its reading counts as
        // namesMissing, not as a skipped duplicate.
        if (!prepared.hasName) {
            row.action = PreviewRow::Action::RefuseNoName;
            ++m_counts.namesMissing;
        } else if ((row.duplicateOf = m_index.find(prepared.keys))) {
            // duplicateOf is already set here and stays set under every policy, so a row added by
            // AddAnyway still tells which address it resembles.
            switch (m_policy) {
            case DuplicatePolicy::Skip:
                row.action = PreviewRow::Action::SkipDuplicate;
                ++m_counts.duplicatesSkipped;
                break;
            case DuplicatePolicy::AddAnyway:
                row.action = PreviewRow::Action::Add;
                break;
            case DuplicatePolicy::UpdateExisting:
                row.action = PreviewRow::Action::Update;
                break;
            }
        }
        // Skipped and refused records stop here, so cut values, joint names and photos are counted
        // only for addresses that get stored.
        if (row.action == PreviewRow::Action::Add || row.action == PreviewRow::Action::Update) {
            ++(row.action == PreviewRow::Action::Add ? m_counts.added : m_counts.updated);
            m_counts.recordsCut += record.cut.empty() ? 0 : 1;
            m_counts.extraJointNames += record.extraJointNames;
            // Only photos of another kind are counted here. A JPEG that cannot be prepared is
            // counted by runImport, so a preview may report fewer photos left out.
            if (record.photo.kind == ImportedPhoto::Kind::Other) {
                row.photoLeftOut = true;
                ++m_counts.photosLeftOut;
            }
        }
        return row;
    }
    // An added address is a duplicate for the rest of the file.
    void added(const DuplicateKeys &keys, qint64 counter) { m_index.add(keys, counter); }
    // Not const, because runImport adds the photo results to these counts.
    ImportCounts &counts() { return m_counts; }

private:
    DuplicatePolicy m_policy;
    DuplicateIndex m_index;
    ImportCounts m_counts;
};

// The stored columns an import writes, each with the target it comes from.
struct WrittenColumn {
    QString name;
    Target target;
};

// Targets without a column are left out. The order of this list fixes the order of the
// placeholders and of the values bound to them.
std::vector<WrittenColumn> writtenColumns()
{
    std::vector<WrittenColumn> columns;
    for (const TargetInfo &info : allTargets()) {
        if (!info.column.empty())
            columns.push_back({columnName(info).toString(), info.target});
    }
    return columns;
}

// What a new address holds where the file gave nothing: a new record's
// defaults, and 送付先 勤務先 when only a workplace address came. The writer
// stores it and the preview shows it.
class NewAddressValues {
public:
    explicit NewAddressValues(QDate today)
    {
        QHash<QString, QVariant> defaults;
        for (const auto &[column, value] : store::newRecordDefaults(today))
            defaults.insert(column, value);
        // Keys the defaults by target instead of column name; a column without a default gets a
        // null value.
        for (const TargetInfo &info : allTargets()) {
            if (!info.column.empty())
                m_defaults[size_t(info.target)] = defaults.value(columnName(info).toString());
        }
    }

    QVariant valueFor(const ImportRecord &record, Target target) const
    {
        const QVariant &value = record.fields[size_t(target)];
        if (!value.isNull())
            return value;
        // Tested before the defaults, so a default for this column cannot hide the workplace rule.
        if (target == Target::Sohusaki && record.onlyWorkAddress())
            return QStringLiteral("勤務先");
        return m_defaults[size_t(target)];
    }

    // The record as a new address stores it.
    void fill(ImportRecord &record) const
    {
        for (const TargetInfo &info : allTargets()) {
            if (!info.column.empty())
                record.fields[size_t(info.target)] = valueFor(record, info.target);
        }
    }

private:
    // Indexed by Target; entries of targets without a column stay null.
    std::array<QVariant, kTargetCount> m_defaults{};
};

// The statements of one import, prepared once.
class BookWriter {
public:
    BookWriter(store::SqliteDb &db, QDate today)
        : m_db(db), m_today(today), m_columns(writtenColumns()), m_newValues(today)
    {
        const QString jusho = store::jushoLayout().name;
        QStringList names, marks, updates;
        // The three lists grow together, so the nth placeholder belongs to the nth column in both
        // statements.
        for (const WrittenColumn &c : m_columns) {
            names << u'"' + c.name + u'"';
            marks << QStringLiteral("?");
            // A null bound here keeps the stored value: a file without a telephone number does not
            // erase the one in the book.
            updates << QStringLiteral("\"%1\" = COALESCE(?, \"%1\")").arg(c.name);
        }
        m_insert.emplace(db.prepare(QStringLiteral("INSERT INTO \"%1\".\"%1\" (%2) VALUES (%3)")
                                        .arg(jusho, names.join(u','), marks.join(u','))));
        // The Counter is the last placeholder, after those of all the columns.
        m_update.emplace(db.prepare(
            QStringLiteral("UPDATE \"%1\".\"%1\" SET %2 WHERE Counter = ?").arg(jusho, updates.join(u','))));
        const QString gazou = store::gazouLayout().name;
        m_photo.emplace(db.prepare(QStringLiteral("INSERT INTO \"%1\".\"%1\" (Counter, MasterCounter, Satueibi, Gazou) "
                                                  "VALUES (?, ?, ?, ?)")
                                       .arg(gazou)));
        // An empty table gives 0, so its first photo gets 1. The number is read once and counted
        // on from there, so nothing else may insert photos while this writer is in use.
        store::SqliteStatement last = db.prepare(QStringLiteral("SELECT IFNULL(MAX(Counter), 0) FROM \"%1\".\"%1\"").arg(gazou));
        m_lastPhoto = last.step() ? last.columnInt(0) : 0;
    }

    qint64 add(const ImportRecord &record, const Utf8Fields &utf8)
    {
        int p = 1;
        for (const WrittenColumn &c : m_columns) {
            const QVariant &value = record.fields[size_t(c.target)];
            // Text is bound from the record's prepared UTF-8; other values, nulls included, go
            // through valueFor, which supplies the defaults.
            if (value.typeId() == QMetaType::QString)
                m_insert->bindUtf8(p++, utf8.text(c.target));
            else
                m_insert->bind(p++, m_newValues.valueFor(record, c.target));
        }
        m_insert->run();
        // Makes the statement ready for the next record. Each call binds every column again, so no
        // value carries over.
        m_insert->reset();
        return m_db.lastInsertRowId();
    }

    // Applies no new-address defaults, which would overwrite what the book holds. Missing values
    // are bound as null and keep the stored ones, except Kosinbi, which becomes today.
    void update(const ImportRecord &record, const Utf8Fields &utf8, qint64 counter)
    {
        int p = 1;
        for (const WrittenColumn &c : m_columns) {
            const QVariant &value = record.fields[size_t(c.target)];
            if (value.typeId() == QMetaType::QString)
                m_update->bindUtf8(p++, utf8.text(c.target));
            else if (c.target == Target::Kosinbi && value.isNull())
                m_update->bind(p++, m_today);
            else
                m_update->bind(p++, value);
        }
        // The loop leaves p one past the last column: with 3 columns the Counter is parameter 4.
        m_update->bindInt(p, counter);
        m_update->run();
        m_update->reset();
    }

    void addPhoto(const StoredPhoto &photo, qint64 counter)
    {
        m_photo->bindInt(1, ++m_lastPhoto);
        m_photo->bindInt(2, counter);
        // A photo without a valid date is stored with an empty one.
        m_photo->bind(3, photo.shot.isValid() ? QVariant(photo.shot) : QVariant());
        m_photo->bind(4, photo.bytes);
        m_photo->run();
        m_photo->reset();
    }

private:
    store::SqliteDb &m_db;
    QDate m_today;
    std::vector<WrittenColumn> m_columns;
    NewAddressValues m_newValues;
    std::optional<store::SqliteStatement> m_insert;
    std::optional<store::SqliteStatement> m_update;
    std::optional<store::SqliteStatement> m_photo;
    qint64 m_lastPhoto = 0;
};

// Progress is told in thousandths of the source's fraction: 0.25 gives 250.
constexpr int kProgressSteps = 1000;
// Also how often a stop is noticed: after records 64, 128 and so on.
constexpr int kRecordsBetweenReports = 64;

bool reportProgress(store::Progress *progress, const PreparedRecords &records)
{
    // Without a progress object the work always goes on; otherwise false asks the caller to stop.
    return !progress || progress->setDone(int(records.fraction() * kProgressSteps));
}

void requireOpenBook(store::TDtmJushoroku &book)
{
    if (!book.DBTableJushoroku().isActive())
        throw ImportError(QStringLiteral("住所録が開かれていないため読み込めません。"));
}

} // namespace

ImportPreview previewImport(store::TDtmJushoroku &book, const ImportSource &source, const ImportOptions &options,
                            store::Progress *progress)
{
    requireOpenBook(book);
    Classifier classifier(book.database(), options.duplicates);
    // The preview tells of a photo; it does not read it.
    PreparedRecords records(openRecords(source), std::nullopt);
    if (progress)
        progress->setTotal(kProgressSteps);
    ImportPreview preview;
    const NewAddressValues newValues(book.today());
    while (const PreparedRecord *read = records.next()) {
        PreviewRow row = classifier.classify(*read);
        // Nothing is written, so there is no Counter yet; -1 only marks the keys as taken, so that
        // twins within the file are classified as the import would.
        if (row.action == PreviewRow::Action::Add)
            classifier.added(read->keys, -1);
        // Past the limit rows are dropped but the loop goes on, so the counts cover the whole
        // file.
        if (int(preview.rows.size()) < options.previewRows) {
            row.record = read->record;
            if (row.action == PreviewRow::Action::Add)
                newValues.fill(row.record);
            preview.rows.push_back(std::move(row));
        }
        if (classifier.counts().read % kRecordsBetweenReports == 0 && !reportProgress(progress, records))
            break;
    }
    preview.counts = classifier.counts();
    return preview;
}

ImportResult runImport(store::TDtmJushoroku &book, const ImportSource &source, const ImportOptions &options,
                       store::Progress *progress)
{
    requireOpenBook(book);
    store::Dataset &addresses = book.DBTableJushoroku();
    store::Dataset &photos = book.DBTableGazou();
    // The photo table may be closed, so its state matters only while it is active.
    if (book.readOnly() || addresses.isReadOnly() || (photos.isActive() && photos.isReadOnly()))
        throw ImportError(book.readOnlyMessage());
    // A record being typed is stored first, or the import does not start.
    if (!addresses.checkBrowseMode() || (photos.isActive() && !photos.checkBrowseMode()))
        throw ImportError(QStringLiteral("編集中の住所を保存できないため、読み込みを始められません。"));

    if (progress)
        progress->setTotal(kProgressSteps);
    ImportResult result;
    {
        // Declared first and so destroyed last: on a stop or an exception, the writer and its
        // statements are gone before the transaction rolls back.
        store::SqliteTransaction transaction(book.database());
        Classifier classifier(book.database(), options.duplicates);
        BookWriter writer(book.database(), book.today());
        PreparedRecords records(openRecords(source), options.photoWidth);
        while (const PreparedRecord *read = records.next()) {
            const PreviewRow row = classifier.classify(*read);
            // Stays empty for skipped and refused records, which therefore store no photo either.
            std::optional<qint64> counter;
            if (row.action == PreviewRow::Action::Add) {
                counter = writer.add(read->record, read->utf8);
                classifier.added(read->keys, *counter);
            } else if (row.action == PreviewRow::Action::Update) {
                // Always a real Counter here, since added() receives the one just inserted. With
                // UpdateExisting, the second of two equal records updates the first: one added,
                // one updated.
                counter = *row.duplicateOf;
                writer.update(read->record, read->utf8, *counter);
            }
            if (counter && read->record.photo.kind == ImportedPhoto::Kind::Jpeg) {
                // A JPEG without prepared bytes costs only the photo; the address itself is kept.
                if (read->storedPhoto) {
                    writer.addPhoto(*read->storedPhoto, *counter);
                    ++classifier.counts().photosAdded;
                } else {
                    ++classifier.counts().photosLeftOut;
                }
            }
            if (classifier.counts().read % kRecordsBetweenReports == 0 && !reportProgress(progress, records)) {
                result.counts = classifier.counts();
                result.cancelled = true;
                return result; // rolled back with the transaction
            }
        }
        result.counts = classifier.counts();
        transaction.commit();
    }
    // The answer is ignored: after the commit a stop has no effect.
    if (progress)
        progress->setDone(kProgressSteps);
    // The rows were written by direct SQL, past the datasets, which must read them again.
    addresses.refresh();
    if (photos.isActive())
        photos.refresh();
    return result;
}

QString importSummary(const ImportCounts &counts)
{
    // Updated addresses are part of the first number: 3 added and 2 updated give 5, and the next
    // line then names the 2.
    QString text = QStringLiteral("%1 件を読み込みました（%2 件は重複のため省略、%3 件は氏名がないため省略）。")
                       .arg(counts.added + counts.updated)
                       .arg(counts.duplicatesSkipped)
                       .arg(counts.namesMissing);
    if (counts.updated > 0)
        text += QStringLiteral("\nそのうち %1 件は登録済みの住所を更新しました。").arg(counts.updated);
    if (counts.recordsCut > 0)
        text += QStringLiteral("\n%1 件は長すぎる値を欄に入る長さで切りました。").arg(counts.recordsCut);
    // Counts names, not addresses: one record can contribute several.
    if (counts.extraJointNames > 0)
        text += QStringLiteral("\n連名の2人目から %1 人を備考に入れました。").arg(counts.extraJointNames);
    if (counts.photosLeftOut > 0)
        text += QStringLiteral("\n%1 件は写真を読み込めなかったため、写真なしで読み込みました。").arg(counts.photosLeftOut);
    return text;
}

} // namespace importing
