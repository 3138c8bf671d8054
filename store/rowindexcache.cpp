#include "rowindexcache.h"

#include "rowindex.h"
#include "rowindexprefetch.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace store {

namespace {

constexpr quint32 kMagic = 0x48524958; // "HRIX"
constexpr quint32 kFormat = 1;
// Written as the machine holds it: arrays are kept in the machine's own byte order.
constexpr quint32 kByteOrderMark = 0x01020304;
// Far more than any address book's index.
constexpr qint64 kLargestKept = qint64(1) << 30;
// Magic, format, byte-order mark and checksum.
constexpr qsizetype kHeaderSize = 4 + 4 + 4 + 8;

// Against a file damaged on the disk or cut short: a fast hash of eight bytes
// a step, the same in every run (unlike qHash, seeded anew by each process).
quint64 checksumOf(const QByteArray &payload)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(payload.constData());
    const size_t size = size_t(payload.size());
    quint64 hash = 0x9e37'79b9'7f4a'7c15ULL ^ size;
    auto mix = [&hash](quint64 word) {
        hash = (hash ^ word) * 0xff51'afd7'ed55'8ccdULL;
        hash ^= hash >> 32;
    };
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, bytes + at, 8);
        mix(word);
    }
    quint64 tail = 0;
    std::memcpy(&tail, bytes + at, size - at);
    mix(tail);
    return hash;
}

void writeStamp(QDataStream &out, const DatabaseFileStamp &stamp)
{
    out << stamp.device << stamp.inode << stamp.size << stamp.modifiedNs << stamp.changeCounter;
}

DatabaseFileStamp readStamp(QDataStream &in)
{
    DatabaseFileStamp stamp;
    in >> stamp.device >> stamp.inode >> stamp.size >> stamp.modifiedNs >> stamp.changeCounter;
    return stamp;
}

} // namespace

std::optional<DatabaseFileStamp> stampOfOpenFile(SqliteDb &db, const QString &schema, const QString &file)
{
    const std::optional<quint32> counter = RowIndexPrefetch::changeCounterOf(db, schema);
    // stat() opens nothing, so it leaves the process's locks on the file alone.
    struct stat status {};
    if (!counter || ::stat(QFile::encodeName(file).constData(), &status) != 0)
        return std::nullopt;
    DatabaseFileStamp stamp;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changeCounter = *counter;
    return stamp;
}

RowIndexCache::RowIndexCache(const QString &folder, const QString &databaseFile) : m_folder(folder)
{
    const QFileInfo info(databaseFile);
    const QString canonical = info.canonicalFilePath();
    const QString name = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    m_path = folder + u'/' + QString::fromLatin1(hash) + QStringLiteral(".order");
}

QString RowIndexCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/order");
}

QByteArray sealKeptPayload(const QByteArray &payload)
{
    QByteArray kept;
    QDataStream out(&kept, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kFormat;
    out.writeRawData(reinterpret_cast<const char *>(&kByteOrderMark), sizeof kByteOrderMark);
    out << checksumOf(payload);
    out.writeRawData(payload.constData(), payload.size());
    return kept;
}

std::optional<QByteArray> keptPayloadOf(const QByteArray &kept)
{
    QDataStream header(kept);
    header.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, format = 0, byteOrder = 0;
    quint64 checksum = 0;
    header >> magic >> format;
    if (magic != kMagic || format != kFormat
        || header.readRawData(reinterpret_cast<char *>(&byteOrder), sizeof byteOrder) != sizeof byteOrder
        || byteOrder != kByteOrderMark)
        return std::nullopt;
    header >> checksum;
    const QByteArray payload = kept.mid(kHeaderSize);
    if (header.status() != QDataStream::Ok || checksum != checksumOf(payload))
        return std::nullopt;
    return payload;
}

std::unique_ptr<RowIndex> RowIndexCache::load(SqliteDb &db, const QString &table, const QString &orderColumn,
                                              const QStringList &heldColumns, const DatabaseFileStamp &stamp) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestKept)
        return nullptr;
    return read(file.readAll(), db, table, orderColumn, heldColumns, stamp);
}

std::unique_ptr<RowIndex> RowIndexCache::read(const QByteArray &kept, SqliteDb &db, const QString &table,
                                              const QString &orderColumn, const QStringList &heldColumns,
                                              const DatabaseFileStamp &stamp)
{
    const std::optional<QByteArray> payload = keptPayloadOf(kept);
    if (!payload)
        return nullptr;
    QDataStream in(*payload);
    in.setVersion(QDataStream::Qt_6_0);
    auto index = std::make_unique<RowIndex>(db, QStringLiteral("\"main\".\"%1\"").arg(table), orderColumn);
    QByteArray version;
    QString keptTable;
    in >> version >> keptTable;
    const DatabaseFileStamp keptStamp = readStamp(in);
    if (in.status() != QDataStream::Ok || version != index->version() || keptTable != table || !(keptStamp == stamp)
        || !index->readFrom(in) || !in.atEnd())
        return nullptr;
    const std::vector<QString> held = index->heldColumns();
    for (const QString &column : heldColumns) {
        if (std::find(held.begin(), held.end(), column) == held.end())
            return nullptr;
    }
    return index;
}

void RowIndexCache::save(const RowIndex &index, const QString &table, const DatabaseFileStamp &stamp) const
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << index.version() << table;
        writeStamp(out, stamp);
        index.writeTo(out);
        if (out.status() != QDataStream::Ok)
            return;
    }
    // The order and selection marks of the user's book: for the user's eyes only.
    if (!QDir().mkpath(m_folder))
        return;
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray kept = sealKeptPayload(payload);
    // Written whole or not at all: a kept file is never left half written.
    if (file.write(kept) == kept.size())
        file.commit();
    else
        file.cancelWriting();
}

} // namespace store
