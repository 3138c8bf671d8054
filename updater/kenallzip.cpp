/*
 * Takes KEN_ALL.CSV out of a zip archive held whole in memory. The archive is read under a size
 * limit, the end record is searched for from the back, and the central directory it points to is
 * walked to the wanted entry. That entry leads to the local header, behind which the packed bytes
 * lie; they are copied or inflated, then checked against the declared CRC. Each offset and length
 * comes from the file, so a range is checked before it is read, and a mismatch throws a StoreError
 * through damaged().
 */
#include "kenallzip.h"

#include "tabledirectory.h"

#include "store/limitedfile.h"
#include "store/storeerror.h"

#include <QFileInfo>
#include <QtEndian>

#include <optional>

#include <zlib.h>

namespace yorimichi {

namespace {

using store::StoreError;

constexpr quint32 kLocalHeaderSignature = 0x04034b50;
constexpr quint32 kCentralHeaderSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr qsizetype kLocalHeaderSize = 30;
constexpr qsizetype kCentralHeaderSize = 46;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kLongestComment = 0xFFFF;
constexpr quint16 kEncrypted = 0x0001;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

// Little-endian fields at an offset the caller has checked.
class Bytes {
public:
    // Keeps a reference, not a copy: the QByteArray must outlive this object.
    explicit Bytes(const QByteArray &data) : m_data(data) {}

    qsizetype size() const { return m_data.size(); }
    bool holds(qint64 offset, qint64 length) const
    {
        // Subtracting instead of adding offset and length avoids overflow; the test before it
        // keeps the difference from going negative.
        return offset >= 0 && length >= 0 && offset <= m_data.size() && length <= m_data.size() - offset;
    }
    quint16 u16(qsizetype offset) const { return qFromLittleEndian<quint16>(at(offset)); }
    quint32 u32(qsizetype offset) const { return qFromLittleEndian<quint32>(at(offset)); }
    const char *at(qsizetype offset) const { return m_data.constData() + offset; }

private:
    const QByteArray &m_data;
};

// What the central directory says of one file; localHeader is an offset from the start of the
// archive.
struct Entry {
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 localHeader = 0;
};

[[noreturn]] void damaged(const QString &path, const QString &what)
{
    throw StoreError(QStringLiteral("郵便番号データの圧縮ファイルが壊れています: %1 (%2)").arg(path, what));
}

QByteArray readArchive(const QString &path, qint64 sizeLimit)
{
    // Only a regular file, opened without waiting: a device or a pipe could
    // give bytes without end, or none ever.
    store::LimitedFile file(path, sizeLimit);
    const auto cannotOpen = [&path](const QString &reason) {
        throw StoreError(QStringLiteral("郵便番号データの圧縮ファイルを開けませんでした: %1 (%2)").arg(path, reason));
    };
    const auto cannotRead = [&] {
        throw StoreError(
            QStringLiteral("郵便番号データの圧縮ファイルを読めませんでした: %1 (%2)").arg(path, file.errorString()));
    };
    // Both lambdas always throw, so only None gets past this switch.
    switch (file.problem()) {
    case store::LimitedFile::Problem::None: break;
    case store::LimitedFile::Problem::CannotOpen:
        if (!QFileInfo::exists(path))
            cannotOpen(QStringLiteral("ファイルがありません"));
        if (QFileInfo(path).isDir())
            cannotOpen(QStringLiteral("普通のファイルではありません"));
        cannotOpen(file.errorString());
        break;
    case store::LimitedFile::Problem::NotAFile: cannotOpen(QStringLiteral("普通のファイルではありません")); break;
    case store::LimitedFile::Problem::TooLarge: damaged(path, QStringLiteral("ファイルが大きすぎます"));
    case store::LimitedFile::Problem::CannotRead: cannotRead(); break;
    }
    QByteArray data = file.readAll();
    // A short read counts as a failure, so the parsing never sees part of an archive.
    if (data.size() != file.size())
        cannotRead();
    return data;
}

// The end record: the last one whose comment reaches exactly to the end.
qsizetype findEnd(const Bytes &zip)
{
    // The comment's length is a 16-bit field, so the record starts at most 22 + 65535 bytes before
    // the end. In a 100-byte archive without a comment it is found at once at 78, since 78 + 22 +
    // 0 = 100.
    const qsizetype lowest = qMax<qsizetype>(0, zip.size() - kEndSize - kLongestComment);
    for (qsizetype at = zip.size() - kEndSize; at >= lowest; --at) {
        if (zip.u32(at) == kEndSignature && at + kEndSize + zip.u16(at + 20) == zip.size())
            return at;
    }
    return -1;
}

// Returns the first entry whose name isKenAllFileName() accepts, or nothing when the directory has
// none; a malformed directory throws.
std::optional<Entry> findKenAll(const Bytes &zip, const QString &path)
{
    const qsizetype end = findEnd(zip);
    if (end < 0)
        damaged(path, QStringLiteral("zip ファイルの目録がありません"));
    const quint16 entries = zip.u16(end + 10);
    const quint32 directorySize = zip.u32(end + 12);
    const quint32 directoryOffset = zip.u32(end + 16);
    // The directory must lie wholly before the end record. The sum is made in 64 bits because two
    // 32-bit values could wrap.
    if (!zip.holds(directoryOffset, directorySize) || qint64(directoryOffset) + directorySize > end)
        damaged(path, QStringLiteral("目録の位置が正しくありません"));

    qsizetype at = directoryOffset;
    const qsizetype directoryEnd = qsizetype(directoryOffset) + directorySize;
    for (int i = 0; i < entries; ++i) {
        // The fixed part must fit before its signature and lengths are read.
        if (at + kCentralHeaderSize > directoryEnd || zip.u32(at) != kCentralHeaderSignature)
            damaged(path, QStringLiteral("目録の項目が正しくありません"));
        const quint16 nameLength = zip.u16(at + 28);
        // Name, extra field and comment follow the fixed 46 bytes. An entry at 100 with an 11-byte
        // name and neither of the others puts the next one at 157.
        const qsizetype next = at + kCentralHeaderSize + nameLength + zip.u16(at + 30) + zip.u16(at + 32);
        if (next > directoryEnd)
            damaged(path, QStringLiteral("目録の項目が正しくありません"));
        const QString name = QString::fromLatin1(zip.at(at + kCentralHeaderSize), nameLength);
        if (isKenAllFileName(name)) {
            Entry entry;
            entry.flags = zip.u16(at + 8);
            entry.method = zip.u16(at + 10);
            entry.crc = zip.u32(at + 16);
            entry.packedSize = zip.u32(at + 20);
            entry.size = zip.u32(at + 24);
            entry.localHeader = zip.u32(at + 42);
            return entry;
        }
        at = next;
    }
    return std::nullopt;
}

QByteArray inflateEntry(const char *packed, quint32 packedSize, quint32 size, const QString &path)
{
    // Left uninitialized because it is returned only once all size bytes have been written.
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    // Negative window bits select raw deflate data, which is how a zip stores it, without zlib's
    // header and checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        damaged(path, QStringLiteral("展開を始められません"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed));
    stream.avail_in = packedSize;
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = size;
    // Exactly the declared room: a stream that would unpack to more does not end in it.
    const int result = inflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    // Released before the result is judged, so that a throw does not leak zlib's state.
    inflateEnd(&stream);
    // The second test catches a stream that ends early and leaves part of the buffer unwritten.
    if (result != Z_STREAM_END || written != size)
        damaged(path, QStringLiteral("KEN_ALL.CSV を展開できません"));
    return out;
}

} // namespace

QByteArray unpackKenAll(const QString &zipPath, qint64 sizeLimit)
{
    const QByteArray data = readArchive(zipPath, sizeLimit);
    const Bytes zip(data);
    if (zip.size() < kEndSize)
        damaged(zipPath, QStringLiteral("zip ファイルではありません"));
    const std::optional<Entry> entry = findKenAll(zip, zipPath);
    if (!entry)
        damaged(zipPath, QStringLiteral("KEN_ALL.CSV が入っていません"));
    if (entry->flags & kEncrypted)
        damaged(zipPath, QStringLiteral("KEN_ALL.CSV が暗号化されています"));
    if (entry->method != kStored && entry->method != kDeflated)
        damaged(zipPath, QStringLiteral("KEN_ALL.CSV の圧縮方式 %1 には対応していません").arg(entry->method));
    // Checked before inflateEntry() allocates a buffer of the declared size.
    if (entry->size > sizeLimit)
        damaged(zipPath, QStringLiteral("KEN_ALL.CSV が大きすぎます (%1 バイト)").arg(entry->size));

    const qsizetype local = entry->localHeader;
    if (!zip.holds(local, kLocalHeaderSize) || zip.u32(local) != kLocalHeaderSignature)
        damaged(zipPath, QStringLiteral("KEN_ALL.CSV の見出しが正しくありません"));
    // The local header's own name and extra lengths count here, as they may differ from the
    // central directory's. A header at 0 with an 11-byte name and no extra field puts the data at
    // 41.
    const qint64 dataStart = qint64(local) + kLocalHeaderSize + zip.u16(local + 26) + zip.u16(local + 28);
    if (!zip.holds(dataStart, entry->packedSize))
        damaged(zipPath, QStringLiteral("KEN_ALL.CSV が途中で切れています"));

    QByteArray csv;
    if (entry->method == kStored) {
        // Only packedSize bytes were checked to be in the archive, while the copy below takes size
        // bytes.
        if (entry->packedSize != entry->size)
            damaged(zipPath, QStringLiteral("KEN_ALL.CSV の大きさが一致しません"));
        csv = QByteArray(zip.at(qsizetype(dataStart)), qsizetype(entry->size));
    } else {
        csv = inflateEntry(zip.at(qsizetype(dataStart)), entry->packedSize, entry->size, zipPath);
    }
    const uLong crc = crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(csv.constData()), size_t(csv.size()));
    if (crc != entry->crc)
        damaged(zipPath, QStringLiteral("KEN_ALL.CSV の CRC が一致しません"));
    return csv;
}

} // namespace yorimichi
