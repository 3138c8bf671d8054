/*
 * Checks that unpackKenAll finds KEN_ALL.CSV in a zip and returns its bytes whole, or refuses the
 * file with a StoreError whose text fits the cause. Real data comes from the shipped archive;
 * storedZip builds small archives where a test needs its own entry name or sizes. A damage case is
 * a function from good bytes to bad ones, and the fixture writes its result to a temporary
 * directory and turns the outcome into a string to compare. The expected texts are the user's
 * messages, so rewording one there means changing it here.
 */
#include "updater/kenallzip.h"

#include "store/storeerror.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;
using yorimichi::unpackKenAll;

namespace {

const QString kShipped = QStringLiteral(HARUNIRE_SHIPPED_KEN_ALL);

// Gives an empty array when the file cannot be opened, which a caller cannot tell from an empty
// file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites two bytes in place and does not grow the array, so at + 2 must not pass its end.
void putU16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void putU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// Zip entries carry the same CRC-32 that zlib computes, starting from 0.
quint32 crcOf(const QByteArray &bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// A one-entry zip with the entry stored as it is.
QByteArray storedZip(const QByteArray &name, const QByteArray &content)
{
    QByteArray zip;
    // The fields left at zero count too: method 0 means stored, so the packed and unpacked sizes
    // below are equal, and flags 0 means not encrypted.
    QByteArray local(30, '\0');
    putU32(local, 0, 0x04034b50);
    putU16(local, 4, 10);
    putU32(local, 14, crcOf(content));
    putU32(local, 18, quint32(content.size()));
    putU32(local, 22, quint32(content.size()));
    putU16(local, 26, quint16(name.size()));
    zip += local + name + content;
    // With the 11-byte name ken_all.csv and 25 bytes of content the directory begins at 30 + 11 +
    // 25 = 66.
    const qsizetype directoryOffset = zip.size();
    // The header offset at byte 42 stays zero because the entry's local header is the first thing
    // in the archive.
    QByteArray central(46, '\0');
    putU32(central, 0, 0x02014b50);
    putU16(central, 4, 20);
    putU16(central, 6, 10);
    putU32(central, 16, crcOf(content));
    putU32(central, 20, quint32(content.size()));
    putU32(central, 24, quint32(content.size()));
    putU16(central, 28, quint16(name.size()));
    zip += central + name;
    // The comment length in the last two bytes stays zero, so the archive ends with exactly these
    // 22 bytes, which centralEntry relies on.
    QByteArray end(22, '\0');
    putU32(end, 0, 0x06054b50);
    putU16(end, 8, 1);
    putU16(end, 10, 1);
    putU32(end, 12, quint32(zip.size() - directoryOffset));
    putU32(end, 16, quint32(directoryOffset));
    return zip + end;
}

// Where the one central-directory entry of a zip without a comment begins.
qsizetype centralEntry(const QByteArray &zip)
{
    // The directory offset sits at byte 16 of the end record. For a 127-byte zip the record starts
    // at 105, and bytes 121 to 124 hold the offset, low byte first. The quint8 casts keep bytes
    // above 0x7F from turning negative and spoiling the upper bits.
    const qsizetype end = zip.size() - 22;
    return qsizetype(quint8(zip[end + 16])) | qsizetype(quint8(zip[end + 17])) << 8
         | qsizetype(quint8(zip[end + 18])) << 16 | qsizetype(quint8(zip[end + 19])) << 24;
}

// GoogleTest makes a new fixture for each test, so each one gets its own empty directory, removed
// with its contents afterwards.
class KenAllZip : public ::testing::Test {
protected:
    QString write(const QByteArray &bytes, const QString &name = u"ken_all.zip"_s)
    {
        // A second write under the same name replaces the first file, so a loop may reuse the
        // default name. The file is closed on return, before the caller hands the path on.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }
    // The message of the failure; empty when the zip was unpacked.
    QString failureOf(const QString &path, qint64 sizeLimit = yorimichi::kKenAllSizeLimit)
    {
        // Only StoreError is turned into text; another exception type escapes and fails the test.
        try {
            unpackKenAll(path, sizeLimit);
        } catch (const store::StoreError &e) {
            return e.message();
        }
        return QString();
    }

    QTemporaryDir m_dir;
};

TEST_F(KenAllZip, UnpacksTheShippedFileWhole)
{
    // The size, the line count and both ends together show that nothing was lost or added.
    // Shipping newer data changes these numbers, and the size in the last test's message as well.
    const QByteArray csv = unpackKenAll(kShipped);
    EXPECT_EQ(csv.size(), 12'371'135);
    EXPECT_EQ(csv.count("\r\n"), 124'822);
    EXPECT_TRUE(csv.startsWith("01101,\"060  \",\"0600000\","));
    EXPECT_TRUE(csv.endsWith("\r\n"));
}

TEST_F(KenAllZip, FindsTheEntryInAnyCaseAndFolder)
{
    const QByteArray content = "13101,\"100  \",\"1000001\"\r\n";
    for (const QByteArray &name : {QByteArray("ken_all.csv"), QByteArray("data/Ken_All.Csv"), QByteArray("KEN_ALL.CSV")})
        EXPECT_EQ(unpackKenAll(write(storedZip(name, content))), content) << name.constData();
}

// Damaged copies of the shipped file and of small made ones: each is refused
// with a message that names the file, before anything is built from it.
// A damage that sets one 32-bit field of the entry's directory record.
std::function<QByteArray(QByteArray)> centralField(qsizetype offset, quint32 value)
{
    return [offset, value](QByteArray z) {
        // z is the lambda's own copy, so the caller's bytes stay as they were.
        putU32(z, centralEntry(z) + offset, value);
        return z;
    };
}

struct DamageCase {
    const char *label;
    std::function<QByteArray(QByteArray)> damage; // from the shipped file's bytes
    QString expected;                             // a part of the message
};

class DamagedZip : public KenAllZip, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedZip, IsRefusedWithAMessage)
{
    // The path is part of the expected opening, so a message that leaves out the file name fails
    // too.
    const DamageCase &c = GetParam();
    const QString path = write(c.damage(readAll(kShipped)));
    const QString message = failureOf(path);
    EXPECT_TRUE(message.startsWith(u"郵便番号データの圧縮ファイルが壊れています: "_s + path)) << message.toStdString();
    EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
}

// Each case aims at a different check. Cutting 5 bytes leaves the 22-byte end record incomplete,
// while 20 bytes are too few to hold one at all. Cutting out the middle keeps the end record, but
// the offset in it no longer fits the shorter file. 0xFFFFFFF0 is the 4294967280 in the message,
// so the declared size has to be read as unsigned.
const DamageCase kDamages[] = {
    {"truncatedToHalf", [](QByteArray z) { return z.left(z.size() / 2); }, u"目録がありません"_s},
    {"truncatedInTheEndRecord", [](QByteArray z) { return z.left(z.size() - 5); }, u"目録がありません"_s},
    {"truncatedToAFewBytes", [](QByteArray z) { return z.left(20); }, u"zip ファイルではありません"_s},
    {"empty", [](QByteArray) { return QByteArray(); }, u"zip ファイルではありません"_s},
    {"dataCutOutOfTheMiddle",
     [](QByteArray z) { return z.left(1000) + z.mid(z.size() / 2); }, u"目録の位置が正しくありません"_s},
    {"wrongCrc",
     [](QByteArray z) {
         // Flips one bit of the recorded checksum and leaves the data intact, so unpacking itself
         // succeeds and only the comparison can fail.
         const qsizetype entry = centralEntry(z);
         z[entry + 16] = char(z[entry + 16] ^ 0x01);
         return z;
     },
     u"CRC が一致しません"_s},
    {"flippedByteInTheData",
     [](QByteArray z) {
         // Damaged packed data may break the unpacking or merely give a wrong checksum, so only
         // the entry name is expected in the message.
         z[800'000] = char(z[800'000] ^ 0x20);
         return z;
     },
     u"KEN_ALL.CSV "_s},
    // Fields of the entry's directory record: unpacked size, packed size, header offset.
    {"hugeDeclaredSize", centralField(24, 0xFFFFFFF0u), u"KEN_ALL.CSV が大きすぎます (4294967280 バイト)"_s},
    {"declaredSizeTooSmall", centralField(24, 1000), u"KEN_ALL.CSV を展開できません"_s},
    {"packedSizeBeyondTheFile", centralField(20, 0x7FFFFFFF), u"KEN_ALL.CSV が途中で切れています"_s},
    {"localHeaderElsewhere", centralField(42, 12345), u"KEN_ALL.CSV の見出しが正しくありません"_s},
    {"otherEntryName",
     [](QByteArray z) {
         // The name follows the 46 fixed bytes, and index 4 is the first A of KEN_ALL.CSV, which
         // becomes KEN_XLL.CSV.
         z[centralEntry(z) + 46 + 4] = 'X';
         return z;
     },
     u"KEN_ALL.CSV が入っていません"_s},
    {"encrypted",
     [](QByteArray z) {
         // Bit 0 of the flags marks an encrypted entry; the OR keeps the other flags.
         z[centralEntry(z) + 8] = char(z[centralEntry(z) + 8] | 0x01);
         return z;
     },
     u"暗号化されています"_s},
    {"unknownMethod",
     [](QByteArray z) {
         putU16(z, centralEntry(z) + 10, 14);
         return z;
     },
     u"圧縮方式 14"_s},
    {"brokenDirectoryEntry",
     [](QByteArray z) {
         // Spoils the record's signature while the end record still points at it.
         z[centralEntry(z) + 2] = 'X';
         return z;
     },
     u"目録の項目が正しくありません"_s},
    {"storedWithAnotherSize",
     [](QByteArray) {
         // Ignores the shipped bytes: a stored entry is needed, whose two sizes must agree. Here
         // the packed size stays 7 and the unpacked size says 6.
         QByteArray zip = storedZip("KEN_ALL.CSV", "13101\r\n");
         putU32(zip, centralEntry(zip) + 24, 6);
         return zip;
     },
     u"大きさが一致しません"_s},
};

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, DamagedZip, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<DamageCase> &info) { return info.param.label; });

TEST_F(KenAllZip, ReadsOnlyRegularFilesOfABoundedSize)
{
    // A directory, an endless device and a pipe must be turned away by their kind, not by what
    // reading them gives.
    EXPECT_EQ(failureOf(m_dir.path()),
              u"郵便番号データの圧縮ファイルを開けませんでした: %1 (普通のファイルではありません)"_s.arg(m_dir.path()));
    EXPECT_EQ(failureOf(u"/dev/zero"_s),
              u"郵便番号データの圧縮ファイルを開けませんでした: /dev/zero (普通のファイルではありません)"_s);
    // Opening a pipe that has no writer normally blocks, so a check made only after opening would
    // hang here instead of failing.
    const QString pipe = m_dir.filePath(u"pipe.zip"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(failureOf(pipe), u"郵便番号データの圧縮ファイルを開けませんでした: %1 (普通のファイルではありません)"_s.arg(pipe));
    const QString missing = m_dir.filePath(u"none.zip"_s);
    EXPECT_EQ(failureOf(missing), u"郵便番号データの圧縮ファイルを開けませんでした: %1 (ファイルがありません)"_s.arg(missing));
    // Past the limit the archive is not read, and its entry not unpacked.
    EXPECT_TRUE(failureOf(kShipped, 1'000'000).endsWith(u"(ファイルが大きすぎます)"_s));
    // One limit bounds both sizes: 10,000,000 lets the archive through but is below the 12,371,135
    // bytes its entry unpacks to.
    EXPECT_TRUE(failureOf(kShipped, 10'000'000).endsWith(u"(KEN_ALL.CSV が大きすぎます (12371135 バイト))"_s));
}

} // namespace
