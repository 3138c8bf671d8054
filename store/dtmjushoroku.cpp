#include "dtmjushoroku.h"

#include "addresslayouts.h"
#include "appsettings.h"
#include "bookversionnotice.h"
#include "japanesecollation.h"
#include "nengalayout.h"
#include "prompter.h"
#include "rowindex.h"
#include "rowindexcache.h"
#include "rowindexprefetch.h"
#include "storeerror.h"
#include "ziptablelayout.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace store {

QString trimmedName(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name[begin].unicode() <= 32)
        ++begin;
    while (end > begin && name[end - 1].unicode() <= 32)
        --end;
    return name.mid(begin, end - begin);
}

namespace {

// The columns the selection bar filters on, held in memory with the order.
QStringList selectionColumns()
{
    return {QStringLiteral("IsDispData"), QStringLiteral("IsInsatu"), QStringLiteral("Sohusaki")};
}

const QString kOrderColumn = QStringLiteral("Hurigana");

QString readOnlyBookMessage(const QString &directory)
{
    return directory + QStringLiteral("は読み取り専用です。変更は保存できません。");
}

const QString kConnectFailed = QStringLiteral("データベースへ接続できませんでした。");

} // namespace

std::unique_ptr<RowIndexPrefetch> TDtmJushoroku::prefetchAddressOrder(const QString &firstArgument)
{
    const AppSettings settings;
    const QString file = databaseDirectoryFor(profileDirectory(), firstArgument, settings) + u'/' +
                         QLatin1StringView(kJushoFileName);
    return std::make_unique<RowIndexPrefetch>(file, jushoLayout().name, kOrderColumn, selectionColumns(),
                                              RowIndexCache::defaultFolder());
}

TDtmJushoroku::TDtmJushoroku(Prompter &prompter, const QString &firstArgument, QObject *parent,
                             RowIndexPrefetch *prefetch)
    : QObject(parent), m_prompter(prompter), m_db(std::make_unique<SqliteDb>(QStringLiteral(":memory:")))
{
    registerJapaneseCollation(m_db->handle());
    sqlite3_busy_timeout(m_db->handle(), 1000);
    m_jusho = std::make_unique<Dataset>(*m_db, jushoLayout(), jushoLayout().name);
    m_gazou = std::make_unique<Dataset>(*m_db, gazouLayout(), gazouLayout().name);
    m_zipAddrs = std::make_unique<Dataset>(*m_db, zipAddrsLayout(), zipAddrsLayout().name);
    m_nengaRecord = std::make_unique<NengaRecord>(*m_db);
    wireRules();
    DataModuleCreate(firstArgument, prefetch);
}

TDtmJushoroku::~TDtmJushoroku()
{
    keepAddressOrder();
    // The cursors go before the connection they read through.
    m_zipAddrs.reset();
    m_gazou.reset();
    m_jusho.reset();
}

void TDtmJushoroku::keepAddressOrder()
{
    // Only while the file is locked is the index surely the file's: no other
    // program has written to it since the rows were read.
    const RowIndex *index = m_jusho->rowIndex();
    if (!index || m_readOnly || !m_jushoLocked)
        return;
    try {
        const QString file = m_paths.databaseDir + u'/' + QLatin1StringView(kJushoFileName);
        if (const std::optional<DatabaseFileStamp> stamp = stampOfOpenFile(*m_db, jushoLayout().name, file))
            RowIndexCache(RowIndexCache::defaultFolder(), file).save(*index, jushoLayout().name, *stamp);
    } catch (...) {
        // Not kept: the next start reads the rows.
    }
}

void TDtmJushoroku::wireRules()
{
    using Event = Dataset::Event;
    m_jusho->setOrder(kOrderColumn, true);
    m_jusho->setFilterColumns(selectionColumns());
    m_jusho->setFilter(QStringLiteral("[IsDispData] = True"), true);
    m_jusho->setHandler(Event::AfterInsert, [this](Dataset &t) { return DBTableJushorokuAfterInsert(t); });
    m_jusho->setHandler(Event::AfterEdit, [this](Dataset &t) { return DBTableJushorokuAfterEdit(t); });
    m_jusho->setHandler(Event::BeforePost, [this](Dataset &t) { return DBTableJushorokuBeforePost(t); });
    m_jusho->setDeleteHook([this](SqliteDb &db, const Dataset &t) {
        deletePhotosOfCurrentAddress(db, t);
        // In the address's transaction. The address file commits first (it
        // is attached first): a crash between the files' commits leaves only
        // rows without their address and the record's journal, and the next
        // writable start removes those rows.
        if (m_nengaAttached)
            NengaRecord::deleteRowsOf(db, t.integer(u"Counter"));
    });

    m_gazou->setOrder(QStringLiteral("MasterCounter"), false);
    m_gazou->setMasterLink(m_jusho.get(), QStringLiteral("Counter"), QStringLiteral("MasterCounter"));
    m_gazou->setHandler(Event::BeforeInsert, [this](Dataset &t) { return DBTableGazouBeforeInsert(t); });
    m_gazou->setHandler(Event::AfterPost, [this](Dataset &t) { return LabelMakisuRefresh(t); });
    m_gazou->setHandler(Event::AfterScroll, [this](Dataset &t) { return LabelMakisuRefresh(t); });
}

void TDtmJushoroku::DataModuleCreate(const QString &firstArgument, RowIndexPrefetch *prefetch)
{
    const AppSettings settings;
    m_paths = resolveDataPaths(profileDirectory(), firstArgument, settings, m_prompter);

    struct TableFile {
        const TableLayout &layout;
        const char *fileName;
        Dataset *dataset; // none for the New Year record, read by its own queries
    };
    // The New Year record after the address file: SQLite commits the files of
    // one transaction in the order they were attached, and the delete of an
    // address relies on it.
    const TableFile tables[] = {
        {jushoLayout(), kJushoFileName, m_jusho.get()},
        {gazouLayout(), kGazouFileName, m_gazou.get()},
        {zipAddrsLayout(), kZipAddrsFileName, m_zipAddrs.get()},
        {nengaLayout(), kNengaFileName, nullptr},
    };
    // Said at once: otherwise the user would learn it only when storing a whole typed record.
    m_readOnly = isReadOnlyBook(m_paths.databaseDir);
    if (m_readOnly) {
        m_prompter.warning(readOnlyBookMessage(m_paths.databaseDir));
        m_nengaRecord->refuseWrites(readOnlyBookMessage(m_paths.databaseDir));
    }
    // Rows can be left without their address only by a delete cut short, which
    // leaves the record's journal behind; reading the whole record for them
    // at every start would cost a large book a noticeable part of a second.
    const bool recordMayHoldStrayRows =
        QFileInfo::exists(m_paths.databaseDir + u'/' + QLatin1StringView(kNengaFileName) + QStringLiteral("-journal"));
    // The prefetch reads the address file; it must be done before the file is locked.
    if (prefetch)
        prefetch->wait();
    try {
        for (const TableFile &table : tables) {
            QString file = m_paths.databaseDir + u'/' + QLatin1StringView(table.fileName);
            // A book that cannot be written may lack the postal-code table or the
            // New Year record, which nothing could create there: an empty one in
            // memory stands in.
            if (table.dataset != m_jusho.get() && table.dataset != m_gazou.get() && m_readOnly &&
                !QFileInfo::exists(file))
                file = QStringLiteral(":memory:");
            m_db->attach(file, table.layout.name);
            // The address book is one person's and one program's: holding its
            // files locked spares a lock and a check of the file on every row
            // read, and keeps a second copy of the program from writing over it.
            if (table.dataset != m_zipAddrs.get() && !m_readOnly) {
                m_db->exec(QStringLiteral("PRAGMA \"%1\".locking_mode = EXCLUSIVE").arg(table.layout.name));
                m_db->exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));
                if (table.dataset == m_jusho.get())
                    m_jushoLocked = true;
            }
            // The stand-in in memory is made here whatever the book allows.
            const TableAccess access = file == QStringLiteral(":memory:") ? TableAccess::ReadWrite : tableAccess();
            const TableFileStatus status = ensureTable(*m_db, table.layout, table.layout.name, access);
            // The postal-code table is Yorimichi's, and only read here.
            if (table.dataset != m_zipAddrs.get())
                keepBookUnwrittenUnless(status);
            if (!table.dataset) {
                m_nengaAttached = true;
                continue;
            }
            table.dataset->setReadOnly(m_readOnly || !status.writable());
            if (prefetch && table.dataset == m_jusho.get() && prefetch->databaseFile() == file)
                m_jusho->adoptIndex(prefetch->take(RowIndexPrefetch::changeCounterOf(*m_db, table.layout.name)));
            // The postal-code table's rows are read on its first use: no view shows
            // them, and reading a hundred thousand row ids would only delay the window.
            if (table.dataset == m_zipAddrs.get())
                m_zipAddrsAttached = true;
            else
                table.dataset->open();
        }
        if (!m_readOnly && recordMayHoldStrayRows)
            m_nengaRecord->removeOrphans();
        // Opening moves no cursor, so no scroll has counted the first
        // address's photos yet; with no address there is nothing to count.
        if (m_gazou->isActive() && m_jusho->currentRowId())
            LabelMakisuRefresh(*m_gazou);
    } catch (const StoreError &error) {
        // The tables opened so far stay open; the program goes on without the rest.
        QString message = kConnectFailed;
        const int primary = error.sqliteCode() & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            message += QStringLiteral("\nこの住所録は別のハルニレで開かれているようです。");
        m_prompter.warning(message);
        if (!m_nengaAttached)
            attachNengaStandIn(m_readOnly ? readOnlyBookMessage(m_paths.databaseDir) : kConnectFailed);
    }
}

void TDtmJushoroku::attachNengaStandIn(const QString &refusal)
{
    // The selections ask the record whatever happened: an empty one that
    // refuses writes keeps them working and loses nothing.
    m_nengaRecord->refuseWrites(refusal);
    const QString schema = nengaLayout().name;
    try {
        m_db->exec(QStringLiteral("DETACH DATABASE \"%1\"").arg(schema));
    } catch (const StoreError &) {
        // It was not attached.
    }
    try {
        m_db->attach(QStringLiteral(":memory:"), schema);
        ensureTable(*m_db, nengaLayout(), schema);
    } catch (const StoreError &) {
        // Nothing more to do: the selections fail as the address table does.
    }
}

Dataset &TDtmJushoroku::DBTableZipAddrs()
{
    if (m_zipAddrsAttached && !m_zipAddrs->isActive())
        m_zipAddrs->open();
    return *m_zipAddrs;
}

bool TDtmJushoroku::postalTableIsEmpty()
{
    if (!m_zipAddrsAttached)
        return false;
    try {
        SqliteStatement any = m_db->prepare(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\".\"%1\")").arg(zipAddrsLayout().name));
        return any.step() && any.columnInt(0) == 0;
    } catch (const StoreError &) {
        return false;
    }
}

void TDtmJushoroku::reattachPostalTable()
{
    if (!m_zipAddrsAttached)
        return;
    const QString schema = zipAddrsLayout().name;
    m_zipAddrs->close();
    m_zipAddrsAttached = false;
    m_db->exec(QStringLiteral("DETACH DATABASE \"%1\"").arg(schema));
    m_db->attach(m_paths.databaseDir + u'/' + QLatin1StringView(kZipAddrsFileName), schema);
    const TableFileStatus status = ensureTable(*m_db, zipAddrsLayout(), schema, tableAccess());
    m_zipAddrs->setReadOnly(m_readOnly || !status.writable());
    m_zipAddrsAttached = true;
}

TableAccess TDtmJushoroku::tableAccess() const
{
    return m_readOnly ? TableAccess::ReadOnly : TableAccess::ReadWrite;
}

void TDtmJushoroku::keepBookUnwrittenUnless(const TableFileStatus &status)
{
    if (status.writable())
        return;
    // The address, photo and New Year record files belong together (a deleted
    // address takes its photos and its record), so none is written when one
    // of them cannot be.
    const QString notice = bookVersionNotice(status);
    if (!m_noticesGiven.contains(notice)) {
        m_noticesGiven << notice;
        m_prompter.warning(notice);
    }
    m_readOnly = true;
    m_nengaRecord->refuseWrites(notice);
    m_jusho->setReadOnly(true);
    m_gazou->setReadOnly(true);
    m_zipAddrs->setReadOnly(true);
}

bool TDtmJushoroku::isReadOnlyBook(const QString &directory)
{
    const QFileInfo folder(directory);
    if (folder.isDir() && !folder.isWritable())
        return true;
    for (const char *name : {kJushoFileName, kGazouFileName, kNengaFileName}) {
        const QFileInfo file(directory + u'/' + QLatin1StringView(name));
        if (file.exists() && !file.isWritable())
            return true;
    }
    return false;
}

void TDtmJushoroku::deletePhotosOfCurrentAddress(SqliteDb &db, const Dataset &addresses)
{
    // An address's photos go with it: nothing could show them again.
    if (!m_gazou->isActive())
        return;
    SqliteStatement statement = db.prepare(QStringLiteral("DELETE FROM \"Gazou\".\"Gazou\" WHERE \"MasterCounter\" = ?"));
    statement.bind(1, addresses.value(QStringView(u"Counter")));
    statement.run();
}

std::vector<std::pair<QString, QVariant>> newRecordDefaults(const QDate &today)
{
    return {{QStringLiteral("Sohusaki"), QStringLiteral("自宅")},
            {QStringLiteral("Sakuseibi"), today},
            {QStringLiteral("IsDispData"), true},
            {QStringLiteral("IsInsatu"), false}};
}

QString TDtmJushoroku::readOnlyMessage() const
{
    return readOnlyBookMessage(m_paths.databaseDir);
}

bool TDtmJushoroku::DBTableJushorokuAfterInsert(Dataset &table)
{
    for (const auto &[column, value] : newRecordDefaults(m_today()))
        table.setValue(column, value);
    return true;
}

bool TDtmJushoroku::DBTableJushorokuAfterEdit(Dataset &table)
{
    table.setDate(u"Kosinbi", m_today());
    return true;
}

bool TDtmJushoroku::DBTableJushorokuBeforePost(Dataset &table)
{
    if (trimmedName(table.text(u"Simei")).isEmpty()) {
        m_prompter.warning(QStringLiteral("「氏名」が入力されていません。"));
        return false;
    }
    return true;
}

bool TDtmJushoroku::DBTableGazouBeforeInsert(Dataset &)
{
    if (m_jusho->recordCount() == 0) {
        m_prompter.warning(QStringLiteral("住所録に誰も登録されていませんので\n画像を追加できません。"));
        return false;
    }
    return true;
}

bool TDtmJushoroku::LabelMakisuRefresh(Dataset &table)
{
    m_photoCountCaption = QStringLiteral("枚数：") + QString::number(table.recordCount());
    Q_EMIT photoCountChanged(m_photoCountCaption);
    return true;
}

} // namespace store
