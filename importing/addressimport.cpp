/*
 * Reads addresses from a source and either previews what would happen to them or writes them to
 * the open book. Both paths pull records from a RecordStream, assemble them and let Classifier
 * choose between adding, updating, skipping and refusing, so they decide by the same rules. The
 * preview only counts and collects rows, while the import also hands the records to BookWriter
 * inside one transaction. Classifier reads the book's addresses once at the start and must be told
 * of each address added after that, or repeats within the source go unnoticed.
 */
#include "addressimport.h"

#include "importerror.h"
#include "importphoto.h"
#include "valueforms.h"
#include "store/addresslayouts.h"
#include "store/dtmjushoroku.h"
#include "store/progress.h"
#include "store/sqlitedb.h"
#include "texttools/hanzenmark.h"

#include <QHash>
#include <memory>

namespace importing {

namespace {

// QChar::isSpace also covers the full-width space, so a name written with either kind of space, or
// with none, compares equal.
QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

// Rebuilds the digits as ASCII and drops the rest, so "03-1234-5678" and "0312345678" give the
// same key.
QString digitsOf(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const int value = texttools::digitValue(c);
        if (value >= 0)
            out += QChar(u'0' + value);
    }
    return out;
}

// Keys of the two ways an address is taken for one the book holds.
QString nameKey(const QString &name, const QString &postalCode)
{
    const QString n = withoutBlanks(name);
    // The separator keeps the two parts from running together. A missing postal code still gives a
    // key, so two equal names without a code match; a missing name gives none.
    return n.isEmpty() ? QString() : n + QChar(0x1F) + digitsOf(postalCode);
}

// Stricter than the name key: both the reading and the telephone number must be there, since
// either alone would be too weak a sign of the same person.
QString readingKey(const QString &reading, const QString &telephone)
{
    const QString r = withoutBlanks(katakanaReading(reading));
    const QString t = digitsOf(telephone);
    return r.isEmpty() || t.isEmpty() ? QString() : r + QChar(0x1F) + t;
}

// Finds the Counter of an address already known, by name and postal code or by reading and
// telephone. Empty keys are neither stored nor looked up, otherwise addresses lacking these fields
// would all match each other.
class DuplicateIndex {
public:
    void load(store::SqliteDb &db)
    {
        const QString table = store::jushoLayout().name;
        // The column order is tied to the indexes below: Counter is column 0 but goes last into
        // add(). The doubled name is schema and table, which are called the same.
        store::SqliteStatement rows = db.prepare(
            QStringLiteral("SELECT Counter, Simei, YubinBango, Hurigana, TelNumber FROM \"%1\".\"%1\"").arg(table));
        while (rows.step())
            add(rows.columnText(1), rows.columnText(2), rows.columnText(3), rows.columnText(4), rows.columnInt(0));
    }
    // The name key is tried first, so when the two keys point at different addresses the one with
    // the same name wins.
    std::optional<qint64> find(const ImportRecord &r) const
    {
        const QString byName = nameKey(r.text(Target::Simei), r.text(Target::YubinBango));
        if (!byName.isEmpty()) {
            if (const auto it = m_byName.constFind(byName); it != m_byName.constEnd())
                return *it;
        }
        const QString byReading = readingKey(r.text(Target::Hurigana), r.text(Target::TelNumber));
        if (!byReading.isEmpty()) {
            if (const auto it = m_byReading.constFind(byReading); it != m_byReading.constEnd())
                return *it;
        }
        return std::nullopt;
    }
    void add(const ImportRecord &r, qint64 counter)
    {
        add(r.text(Target::Simei), r.text(Target::YubinBango), r.text(Target::Hurigana), r.text(Target::TelNumber),
            counter);
    }

private:
    void add(const QString &name, const QString &code, const QString &reading, const QString &telephone, qint64 counter)
    {
        // The first address to claim a key keeps it; later ones with the same key do not replace
        // its counter.
        if (const QString key = nameKey(name, code); !key.isEmpty() && !m_byName.contains(key))
            m_byName.insert(key, counter);
        if (const QString key = readingKey(reading, telephone); !key.isEmpty() && !m_byReading.contains(key))
            m_byReading.insert(key, counter);
    }

    QHash<QString, qint64> m_byName;
    QHash<QString, qint64> m_byReading;
};

// Decides what becomes of each address, and counts it.
class Classifier {
public:
    Classifier(store::SqliteDb &db, DuplicatePolicy policy) : m_policy(policy) { m_index.load(db); }

    // Takes the record by value and moves it into the row at the end, after the last check that
    // reads it. A named record without a match keeps the action PreviewRow starts with.
    PreviewRow classify(ImportRecord record)
    {
        PreviewRow row;
        ++m_counts.read;
        if (!record.hasName()) {
            row.action = PreviewRow::Action::RefuseNoName;
            ++m_counts.namesMissing;
        } else if ((row.duplicateOf = m_index.find(record))) {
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
        if (row.action == PreviewRow::Action::Add || row.action == PreviewRow::Action::Update) {
            // The conditional picks which of the two counters is incremented.
            ++(row.action == PreviewRow::Action::Add ? m_counts.added : m_counts.updated);
            // Counts records, not fields: one record with three shortened values adds 1.
            m_counts.recordsCut += record.cut.empty() ? 0 : 1;
            m_counts.extraJointNames += record.extraJointNames;
            if (record.photo.kind == ImportedPhoto::Kind::Other) {
                row.photoLeftOut = true;
                ++m_counts.photosLeftOut;
            }
        }
        row.record = std::move(record);
        return row;
    }
    // An added address is a duplicate for the rest of the file.
    void added(const ImportRecord &record, qint64 counter) { m_index.add(record, counter); }
    // Handed out by reference because runImport adds the photo results, which are known only after
    // writing.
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

// The order of this list fixes the order of the placeholders in BookWriter's statements and of the
// values bound to them. Targets without a column of their own are left out.
std::vector<WrittenColumn> writtenColumns()
{
    std::vector<WrittenColumn> columns;
    for (const TargetInfo &info : allTargets()) {
        // The length is passed along so that the conversion does not depend on a terminating zero.
        if (!info.column.empty())
            columns.push_back({QString::fromUtf16(info.column.data(), qsizetype(info.column.size())), info.target});
    }
    return columns;
}

// The statements of one import, prepared once.
class BookWriter {
public:
    BookWriter(store::SqliteDb &db, QDate today, int photoWidth)
        : m_db(db), m_today(today), m_photoWidth(photoWidth), m_columns(writtenColumns())
    {
        const QString jusho = store::jushoLayout().name;
        QStringList names, marks, updates;
        for (const WrittenColumn &c : m_columns) {
            names << u'"' + c.name + u'"';
            marks << QStringLiteral("?");
            // A null bound here keeps the stored value, so an update changes only the columns the
            // source has something for.
            updates << QStringLiteral("\"%1\" = COALESCE(?, \"%1\")").arg(c.name);
        }
        // The three texts are filled in by a single arg() call, so a percent sign in an inserted
        // name is not taken for a placeholder.
        m_insert.emplace(db.prepare(QStringLiteral("INSERT INTO \"%1\".\"%1\" (%2) VALUES (%3)")
                                        .arg(jusho, names.join(u','), marks.join(u','))));
        m_update.emplace(db.prepare(
            QStringLiteral("UPDATE \"%1\".\"%1\" SET %2 WHERE Counter = ?").arg(jusho, updates.join(u','))));
        const QString gazou = store::gazouLayout().name;
        m_photo.emplace(db.prepare(QStringLiteral("INSERT INTO \"%1\".\"%1\" (Counter, MasterCounter, Satueibi, Gazou) "
                                                  "VALUES (?, ?, ?, ?)")
                                       .arg(gazou)));
        // Photo counters are assigned here, not by the database: with 41 as the highest, the next
        // photo gets 42, and an empty table starts at 1.
        store::SqliteStatement last = db.prepare(QStringLiteral("SELECT IFNULL(MAX(Counter), 0) FROM \"%1\".\"%1\"").arg(gazou));
        m_lastPhoto = last.step() ? last.columnInt(0) : 0;
        for (const auto &[column, value] : store::newRecordDefaults(today))
            m_defaults.insert(column, value);
    }

    // Writes a new address and returns its row id, which the caller uses as its Counter. The id
    // must be read before addPhoto() runs, as that insert would replace it.
    qint64 add(const ImportRecord &record)
    {
        int p = 1;
        for (const WrittenColumn &c : m_columns) {
            QVariant value = record.fields[size_t(c.target)];
            // Columns the source leaves null get the defaults of a new record; those without a
            // default stay null.
            if (value.isNull())
                value = m_defaults.value(c.name);
            // Comes after the default so that it overrides it: an address known only by its
            // workplace is to be sent there, unless the source says otherwise.
            if (c.target == Target::Sohusaki && !record.isSet(Target::Sohusaki) && record.onlyWorkAddress())
                value = QStringLiteral("勤務先");
            m_insert->bind(p++, value);
        }
        m_insert->run();
        // Makes the prepared statement ready to be bound again for the next record.
        m_insert->reset();
        return m_db.lastInsertRowId();
    }

    void update(const ImportRecord &record, qint64 counter)
    {
        int p = 1;
        for (const WrittenColumn &c : m_columns) {
            QVariant value = record.fields[size_t(c.target)];
            // Without this the COALESCE would keep the old Kosinbi and the update would leave no
            // trace of its day.
            if (c.target == Target::Kosinbi && value.isNull())
                value = m_today;
            m_update->bind(p++, value);
        }
        // After the loop p is one past the last column, which is the place of the counter in the
        // WHERE clause: with 20 columns it is 21.
        m_update->bindInt(p, counter);
        m_update->run();
        m_update->reset();
    }

    // False when the picture could not be stored.
    bool addPhoto(const ImportedPhoto &photo, qint64 counter)
    {
        // Converted before a counter is taken, so a picture that fails uses up no number. The
        // insert adds a row even for an updated address, whose earlier photos stay.
        const std::optional<StoredPhoto> stored = photoForStore(photo.bytes, m_photoWidth);
        if (!stored)
            return false;
        m_photo->bindInt(1, ++m_lastPhoto);
        m_photo->bindInt(2, counter);
        // A picture without a valid date is stored with a null Satueibi.
        m_photo->bind(3, stored->shot.isValid() ? QVariant(stored->shot) : QVariant());
        m_photo->bind(4, stored->bytes);
        m_photo->run();
        m_photo->reset();
        return true;
    }

private:
    store::SqliteDb &m_db;
    QDate m_today;
    int m_photoWidth;
    std::vector<WrittenColumn> m_columns;
    QHash<QString, QVariant> m_defaults;
    std::optional<store::SqliteStatement> m_insert;
    std::optional<store::SqliteStatement> m_update;
    std::optional<store::SqliteStatement> m_photo;
    qint64 m_lastPhoto = 0;
};

constexpr int kProgressSteps = 1000;
constexpr int kRecordsBetweenReports = 64;

// True means go on, also when nobody watches the progress. The fraction read is scaled to whole
// steps, so 0.256 becomes 256 of 1000.
bool reportProgress(store::Progress *progress, const RecordStream &records)
{
    return !progress || progress->setDone(int(records.fraction() * kProgressSteps));
}

void requireOpenBook(store::TDtmJushoroku &book)
{
    if (!book.DBTableJushoroku().isActive())
        throw ImportError(QStringLiteral("住所録が開かれていないため読み込めません。"));
}

} // namespace

// Runs through the source without writing to the book. If cancelled, it returns the rows and
// counts gathered so far.
ImportPreview previewImport(store::TDtmJushoroku &book, const ImportSource &source, const ImportOptions &options,
                            store::Progress *progress)
{
    requireOpenBook(book);
    Classifier classifier(book.database(), options.duplicates);
    const std::unique_ptr<RecordStream> records = openRecords(source);
    if (progress)
        progress->setTotal(kProgressSteps);
    ImportPreview preview;
    SourceRecord read;
    while (records->next(read)) {
        PreviewRow row = classifier.classify(assembleRecord(read, records->handling()));
        if (row.action == PreviewRow::Action::Add)
            classifier.added(row.record, -1);
        // Only the rows kept are limited; reading goes on, so the counts cover the whole source.
        if (int(preview.rows.size()) < options.previewRows) {
            row.record.photo.bytes.clear(); // the preview tells of a photo, it does not hold it
            preview.rows.push_back(std::move(row));
        }
        if (classifier.counts().read % kRecordsBetweenReports == 0 && !reportProgress(progress, *records))
            break;
    }
    preview.counts = classifier.counts();
    return preview;
}

// Checks that the book can be written, stores pending edits, then imports all or nothing: an
// exception or a cancel leaves the transaction uncommitted. The pending edits are stored before
// Classifier reads the book, so it sees them too.
ImportResult runImport(store::TDtmJushoroku &book, const ImportSource &source, const ImportOptions &options,
                       store::Progress *progress)
{
    requireOpenBook(book);
    store::Dataset &addresses = book.DBTableJushoroku();
    store::Dataset &photos = book.DBTableGazou();
    if (book.readOnly() || addresses.isReadOnly() || (photos.isActive() && photos.isReadOnly()))
        throw ImportError(book.readOnlyMessage());
    // A record being typed is stored first, or the import does not start.
    if (!addresses.checkBrowseMode() || (photos.isActive() && !photos.checkBrowseMode()))
        throw ImportError(QStringLiteral("編集中の住所を保存できないため、読み込みを始められません。"));

    // Opened before the transaction starts, so a source that cannot be opened never touches the
    // database.
    const std::unique_ptr<RecordStream> records = openRecords(source);
    if (progress)
        progress->setTotal(kProgressSteps);
    ImportResult result;
    {
        store::SqliteTransaction transaction(book.database());
        Classifier classifier(book.database(), options.duplicates);
        BookWriter writer(book.database(), book.today(), options.photoWidth);
        SourceRecord read;
        while (records->next(read)) {
            const PreviewRow row = classifier.classify(assembleRecord(read, records->handling()));
            std::optional<qint64> counter;
            if (row.action == PreviewRow::Action::Add) {
                counter = writer.add(row.record);
                classifier.added(row.record, *counter);
            } else if (row.action == PreviewRow::Action::Update) {
                // Real counters were registered above, so under UpdateExisting a second copy in
                // the source updates the row its first copy has just added.
                counter = *row.duplicateOf;
                writer.update(row.record, *counter);
            }
            // Skipped and refused records leave counter empty, so their photos are not stored.
            if (counter && row.record.photo.kind == ImportedPhoto::Kind::Jpeg) {
                if (writer.addPhoto(row.record.photo, *counter))
                    ++classifier.counts().photosAdded;
                else
                    ++classifier.counts().photosLeftOut;
            }
            if (classifier.counts().read % kRecordsBetweenReports == 0 && !reportProgress(progress, *records)) {
                // The counts tell how far the reading got, though none of those changes stay in
                // the book.
                result.counts = classifier.counts();
                result.cancelled = true;
                return result; // rolled back with the transaction
            }
        }
        // Copied here because the classifier ends with this block.
        result.counts = classifier.counts();
        transaction.commit();
    }
    if (progress)
        progress->setDone(kProgressSteps);
    // The rows were written by separate statements, so the datasets must read the tables again to
    // show them. This waits until the transaction has ended.
    addresses.refresh();
    if (photos.isActive())
        photos.refresh();
    return result;
}

// Builds the closing message. The first figure includes updates, so 3 added and 2 updated read as
// 5, with a second line naming the 2; the further lines appear only when their count is above
// zero.
QString importSummary(const ImportCounts &counts)
{
    QString text = QStringLiteral("%1 件を読み込みました（%2 件は重複のため省略、%3 件は氏名がないため省略）。")
                       .arg(counts.added + counts.updated)
                       .arg(counts.duplicatesSkipped)
                       .arg(counts.namesMissing);
    if (counts.updated > 0)
        text += QStringLiteral("\nそのうち %1 件は登録済みの住所を更新しました。").arg(counts.updated);
    if (counts.recordsCut > 0)
        text += QStringLiteral("\n%1 件は長すぎる値を欄に入る長さで切りました。").arg(counts.recordsCut);
    if (counts.extraJointNames > 0)
        text += QStringLiteral("\n連名の2人目から %1 人を備考に入れました。").arg(counts.extraJointNames);
    if (counts.photosLeftOut > 0)
        text += QStringLiteral("\n%1 件は写真を読み込めなかったため、写真なしで読み込みました。").arg(counts.photosLeftOut);
    return text;
}

} // namespace importing
