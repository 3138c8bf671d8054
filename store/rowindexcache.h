#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace store {

class RowIndex;
class SqliteDb;

// What a database file was when an index was read from it: the file itself,
// its size and time of change, and the change counter SQLite keeps in it.
struct DatabaseFileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint32 changeCounter = 0;
    bool operator==(const DatabaseFileStamp &) const = default;
};

// The stamp of the file that db has open under schema. Read while a lock on
// the file is held, it belongs to what is read under that lock.
std::optional<DatabaseFileStamp> stampOfOpenFile(SqliteDb &db, const QString &schema, const QString &file);

// A kept file is a payload in a frame: a magic number, the format, the
// machine's byte order and a checksum of the payload.
QByteArray sealKeptPayload(const QByteArray &payload);
// The payload of a kept file whose frame holds; nothing otherwise.
std::optional<QByteArray> keptPayloadOf(const QByteArray &kept);

// Keeps a table's row index between runs, in the user's cache folder, so that
// a start finds the order already read. A kept index serves only the very
// file state it was kept for, under the same collation; anything else, and a
// kept file that is damaged or of another version, is read anew.
class RowIndexCache {
public:
    // One kept index per database file, in folder.
    RowIndexCache(const QString &folder, const QString &databaseFile);
    // The program's own: order/ in the user's cache folder.
    static QString defaultFolder();

    const QString &path() const { return m_path; }
    // Null when nothing is kept for this stamp or it cannot be used. db has the
    // file open as its main database.
    std::unique_ptr<RowIndex> load(SqliteDb &db, const QString &table, const QString &orderColumn,
                                   const QStringList &heldColumns, const DatabaseFileStamp &stamp) const;
    // The same from a kept file's bytes.
    static std::unique_ptr<RowIndex> read(const QByteArray &kept, SqliteDb &db, const QString &table,
                                          const QString &orderColumn, const QStringList &heldColumns,
                                          const DatabaseFileStamp &stamp);
    // Best effort: an index not kept only makes the next start read the rows.
    void save(const RowIndex &index, const QString &table, const DatabaseFileStamp &stamp) const;

private:
    QString m_folder;
    QString m_path;
};

} // namespace store
