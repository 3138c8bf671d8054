/*
 * Keeps a row index in one file per database and gives it back only when every check on it passes.
 * Saving writes the index version, the table name, the file stamp and the index itself into a
 * payload, which is then framed with a header and a checksum. Loading goes the same way backwards:
 * frame first, then the payload's parts in the order they were written, with null at the first
 * mismatch. The stamp ties the two ends together, so it has to describe the same file state as the
 * rows in the index.
 */
#include "rowindexcache.h"

#include "boundedbytes.h"
#include "rowindex.h"
#include "rowindexprefetch.h"

#include <QCryptographicHash>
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

constexpr char kMagic[4] = {'H', 'R', 'I', 'X'};
// 2: plain typed values; 1 held them as Qt's general variants.
constexpr quint32 kFormat = 2;
// Written as the machine holds it: numbers are kept in the machine's own byte order.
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
    // The length goes into the starting value, so payloads that differ only in zero bytes at the
    // end do not start alike.
    quint64 hash = 0x9e37'79b9'7f4a'7c15ULL ^ size;
    auto mix = [&hash](quint64 word) {
        hash = (hash ^ word) * 0xff51'afd7'ed55'8ccdULL;
        // Multiplying carries changes only towards the high bits; the shift brings them back down
        // for the next word.
        hash ^= hash >> 32;
    };
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        // Copied rather than read through a cast pointer, since the bytes need not be aligned for
        // a quint64.
        quint64 word;
        std::memcpy(&word, bytes + at, 8);
        mix(word);
    }
    // The last 0 to 7 bytes, filled up with zeros. A payload of 20 bytes takes two steps in the
    // loop and leaves 4 bytes here; one of 16 leaves none, and a zero word is mixed in.
    quint64 tail = 0;
    std::memcpy(&tail, bytes + at, size - at);
    mix(tail);
    return hash;
}

// The order of fields must stay that of readStamp. A change to either needs a new kFormat, so that
// files kept before it are turned away.
void writeStamp(ByteWriter &out, const DatabaseFileStamp &stamp)
{
    out.number(stamp.device);
    out.number(stamp.inode);
    out.number(stamp.size);
    out.number(stamp.modifiedNs);
    out.number(stamp.changeCounter);
}

// Stops at the first number that cannot be read, so after false the stamp may be partly filled and
// must not be used.
bool readStamp(ByteReader &in, DatabaseFileStamp &stamp)
{
    return in.number(stamp.device) && in.number(stamp.inode) && in.number(stamp.size) && in.number(stamp.modifiedNs)
           && in.number(stamp.changeCounter);
}

} // namespace

std::optional<DatabaseFileStamp> stampOfOpenFile(SqliteDb &db, const QString &schema, const QString &file)
{
    // The counter is read from the file that db has open, the rest from the path, so both must
    // name the same file. A database in WAL mode has no counter here and so gets no stamp.
    const std::optional<quint32> counter = RowIndexPrefetch::changeCounterOf(db, schema);
    // stat() opens nothing, so it leaves the process's locks on the file alone.
    struct stat status {};
    if (!counter || ::stat(QFile::encodeName(file).constData(), &status) != 0)
        return std::nullopt;
    DatabaseFileStamp stamp;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    // Seconds are widened to 64 bits before multiplying: 2 s and 5 ns become 2'000'000'005.
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changeCounter = *counter;
    return stamp;
}

RowIndexCache::RowIndexCache(const QString &folder, const QString &databaseFile) : m_folder(folder)
{
    // The canonical path resolves symbolic links, so a database reached by two routes shares one
    // kept file. It is empty for a file that does not exist, and the absolute path stands in.
    const QFileInfo info(databaseFile);
    const QString canonical = info.canonicalFilePath();
    const QString name = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    // The hash turns a path of whatever length, slashes included, into 40 hex digits that fit a
    // file name.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    m_path = folder + u'/' + QString::fromLatin1(hash) + QStringLiteral(".order");
}

QString RowIndexCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/order");
}

QByteArray sealKeptPayload(const QByteArray &payload)
{
    // These fields must add up to kHeaderSize and keep the order in which keptPayloadOf reads
    // them.
    ByteWriter out;
    for (const char c : kMagic)
        out.number(c);
    out.number(kFormat);
    out.number(kByteOrderMark);
    out.number(checksumOf(payload));
    return out.data() + payload;
}

std::optional<QByteArray> keptPayloadOf(const QByteArray &kept)
{
    // Cut to the bytes there are, as first() must not reach past the end of a short file.
    ByteReader header(QByteArrayView(kept).first(std::min(kept.size(), kHeaderSize)));
    char magic[4] = {};
    quint32 format = 0, byteOrder = 0;
    quint64 checksum = 0;
    for (char &c : magic)
        header.number(c);
    header.number(format);
    header.number(byteOrder);
    header.number(checksum);
    // A mark written in the other byte order would read 0x04030201 and be refused, before numbers
    // in the payload are misread.
    if (!header.atEnd() || std::memcmp(magic, kMagic, sizeof magic) != 0 || format != kFormat
        || byteOrder != kByteOrderMark)
        return std::nullopt;
    QByteArray payload = kept.mid(kHeaderSize);
    if (checksum != checksumOf(payload))
        return std::nullopt;
    return payload;
}

std::unique_ptr<RowIndex> RowIndexCache::load(SqliteDb &db, const QString &table, const QString &orderColumn,
                                              const QStringList &heldColumns, const DatabaseFileStamp &stamp) const
{
    QFile file(m_path);
    // The size is checked before readAll(), so an oversized file is never brought into memory.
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
    ByteReader in(*payload);
    auto index = std::make_unique<RowIndex>(db, QStringLiteral("\"main\".\"%1\"").arg(table), orderColumn);
    QByteArray version;
    QString keptTable;
    DatabaseFileStamp keptStamp;
    // Reads in the order save() wrote, and stops at the first difference: a stamp kept with change
    // counter 41 fails against 42 before the index is read at all. Bytes left over at the end also
    // make the file unusable.
    if (!in.bytes(version) || version != index->version() || !in.text(keptTable) || keptTable != table
        || !readStamp(in, keptStamp) || !(keptStamp == stamp) || !index->readFrom(in) || !in.atEnd())
        return nullptr;
    // The kept index may hold more columns than asked for, but not fewer: one holding A and B
    // serves a request for B, while a request for C gives null.
    const std::vector<QString> held = index->heldColumns();
    for (const QString &column : heldColumns) {
        if (std::find(held.begin(), held.end(), column) == held.end())
            return nullptr;
    }
    return index;
}

void RowIndexCache::save(const RowIndex &index, const QString &table, const DatabaseFileStamp &stamp) const
{
    ByteWriter out;
    out.bytes(index.version());
    out.text(table);
    writeStamp(out, stamp);
    index.writeTo(out);
    const QByteArray &payload = out.data();
    // The order and selection marks of the user's book: for the user's eyes only.
    if (!QDir().mkpath(m_folder))
        return;
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Set before the first byte is written, so the contents never lie under wider permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray kept = sealKeptPayload(payload);
    // Written whole or not at all: a kept file is never left half written.
    if (file.write(kept) == kept.size())
        file.commit();
    else
        file.cancelWriting();
}

} // namespace store
