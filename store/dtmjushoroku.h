#pragma once

#include "dataset.h"
#include "datapaths.h"
#include "nengarecord.h"
#include "sqlitedb.h"

#include <QDate>
#include <QObject>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace store {

class Prompter;
class RowIndexPrefetch;

// The data module: settles the data directory, connects the database, makes
// sure the three tables exist and opens them, and holds the record rules as
// the handlers of the tables' row events, so every view and command obeys them.
class TDtmJushoroku : public QObject {
    Q_OBJECT

public:
    // Runs the whole start-up of the store. Failures are told through the
    // prompter and never stop it; a table that could not be opened stays inactive.
    // A prefetch of the address table's order, started before, is taken over
    // when it read the same file as it still is.
    TDtmJushoroku(Prompter &prompter, const QString &firstArgument, QObject *parent = nullptr,
                  RowIndexPrefetch *prefetch = nullptr);
    ~TDtmJushoroku() override;

    // Starts reading the address table's order and selection columns on a
    // thread of its own, to be handed to the constructor. Touches nothing.
    static std::unique_ptr<RowIndexPrefetch> prefetchAddressOrder(const QString &firstArgument);

    const DataPaths &paths() const { return m_paths; }
    const QString &DataDir() const { return m_paths.dataDir; }
    const QString &DocDir() const { return m_paths.docDir; }
    bool quitRequested() const { return m_paths.quitRequested; }
    // The book's folder or files cannot be written, or a file of it is of
    // another version than this program's: it opens for reading only.
    bool readOnly() const { return m_readOnly; }

    SqliteDb &database() { return *m_db; }
    Dataset &DBTableJushoroku() { return *m_jusho; }
    Dataset &DBTableGazou() { return *m_gazou; }
    // The New Year record. Writes are refused with the read-only message on a
    // book that opened for reading only; when its file could not be attached,
    // an empty record in memory stands in and refuses writes too.
    NengaRecord &nengaRecord() { return *m_nengaRecord; }
    // Opened on first use; inactive when its file could not be attached.
    Dataset &DBTableZipAddrs();
    // The postal-code table is there but holds no row (a book read only, without
    // a table file, has an empty one). False when it could not be attached.
    bool postalTableIsEmpty();
    // Reads the postal-code table file anew, after it was replaced by a new
    // one: the connection would otherwise go on reading the old one.
    void reattachPostalTable();

    // What the photo page's count label reads: "枚数：" and, once known, the count.
    const QString &photoCountCaption() const { return m_photoCountCaption; }

    // For tests that need a fixed date.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    QDate today() const { return m_today(); }
    // What a change refused on a book opened for reading only says.
    QString readOnlyMessage() const;

    // The record rules, one per row event.
    bool DBTableJushorokuAfterInsert(Dataset &table);
    bool DBTableJushorokuAfterEdit(Dataset &table);
    bool DBTableJushorokuBeforePost(Dataset &table);
    bool DBTableGazouBeforeInsert(Dataset &table);
    bool LabelMakisuRefresh(Dataset &table);

Q_SIGNALS:
    void photoCountChanged(const QString &caption);

private:
    void DataModuleCreate(const QString &firstArgument, RowIndexPrefetch *prefetch);
    void wireRules();
    // Keeps the address order for the next start (see RowIndexCache).
    void keepAddressOrder();
    void deletePhotosOfCurrentAddress(SqliteDb &db, const Dataset &addresses);
    void attachNengaStandIn(const QString &refusal);
    static bool isReadOnlyBook(const QString &directory);
    TableAccess tableAccess() const;
    // A book file that is not at this program's version makes the whole book
    // read only, with a word to the user.
    void keepBookUnwrittenUnless(const TableFileStatus &status);

    Prompter &m_prompter;
    DataPaths m_paths;
    bool m_jushoLocked = false;
    std::unique_ptr<SqliteDb> m_db;
    std::unique_ptr<Dataset> m_jusho;
    std::unique_ptr<Dataset> m_gazou;
    std::unique_ptr<Dataset> m_zipAddrs;
    std::unique_ptr<NengaRecord> m_nengaRecord;
    bool m_nengaAttached = false;
    QString m_photoCountCaption = QStringLiteral("枚数：");
    bool m_readOnly = false;
    bool m_zipAddrsAttached = false;
    QStringList m_noticesGiven;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
};

// The values a new address starts with, whether typed in the window or
// imported: shown, not printed, sent home, registered today.
std::vector<std::pair<QString, QVariant>> newRecordDefaults(const QDate &today);

// The name without the half-width spaces and control characters at its ends.
QString trimmedName(const QString &name);

} // namespace store
