/*
 * Checks the reading side of the import, from raw bytes to records. guessEncoding and
 * StreamDecoder turn bytes into text, CsvReader takes that text in pieces from a callback and
 * gives one list of values per record, and inspectFile brings these together for a file on disk.
 * The helpers hand text over in small pieces, and one test decodes byte by byte, so that state has
 * to survive from call to call. Input that cannot be read is expected to end in an ImportError,
 * whose message is in most cases compared word for word.
 */
#include "importing/csvreader.h"
#include "importing/importerror.h"
#include "importing/importsource.h"
#include "importing/textencoding.h"
#include "importing/textfile.h"
#include "store/cp932.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importing;

namespace {

// Reads all records from text handed over in pieces of the given size, so
// that quotes and line ends fall across the pieces.
std::vector<QStringList> readAll(const QString &text, CsvDelimiter delimiter = CsvDelimiter::Comma, int piece = 3)
{
    // The callback moves this position on by one piece a call, so piece must be above zero. It may
    // step past the end of the text, which is why the test for the end is >= and not ==.
    qsizetype at = 0;
    CsvReader reader(
        [&](QString &out) {
            if (at >= text.size())
                return false;
            out = text.mid(at, piece);
            at += piece;
            return true;
        },
        delimiter);
    // The header is kept as the first record, so records[1] is the first row of data in the tests
    // below.
    std::vector<QStringList> records;
    QStringList values;
    while (reader.next(values))
        records.push_back(values);
    return records;
}

QString errorOf(const QString &text, int piece = 3)
{
    // Returns the message of the error, or an empty string when the text was read to its end; the
    // records themselves are dropped.
    try {
        readAll(text, CsvDelimiter::Comma, piece);
    } catch (const ImportError &e) {
        return e.message();
    }
    return QString();
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    // The file is closed when this object goes out of scope, so the bytes are on disk before the
    // caller opens the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(CsvReader, ReadsQuotedValuesWithSeparatorsQuotesAndLineBreaks)
{
    // Three line ends are mixed: CR LF, a single LF, and a lone CR that closes the last record.
    // Inside quotes a comma and a line break belong to the value, and a doubled quote stands for
    // one.
    const auto records = readAll(QStringLiteral("氏名,備考\r\n\"山田, 太郎\",\"一行目\r\n二行目 \"\"引用\"\"\"\r\n"
                                                "鈴木,\n\"\",末尾\r"));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1], (QStringList{QStringLiteral("山田, 太郎"), QStringLiteral("一行目\r\n二行目 \"引用\"")}));
    // A separator at the end of a line still opens a value, so 鈴木 is followed by an empty one.
    EXPECT_EQ(records[2], (QStringList{QStringLiteral("鈴木"), QString()}));
    EXPECT_EQ(records[3], (QStringList{QString(), QStringLiteral("末尾")}));
}

TEST(CsvReader, ReadsTabSeparatedValuesAndPassesOverEmptyLines)
{
    // With tabs as separators the comma in "1,5" is ordinary text, and a tab inside quotes does
    // not split. Empty lines give no record, neither between rows nor at the end.
    const auto records = readAll(QStringLiteral("a\tb\n\n1,5\t\"x\ty\"\n\n"), CsvDelimiter::Tab, 2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], (QStringList{QStringLiteral("1,5"), QStringLiteral("x\ty")}));
}

// Rows count records with the header as 1, while lines count the lines of the file; a line break
// within quotes makes the two differ.
TEST(CsvReader, ARecordWithAnotherCountOfValuesNamesItsRowAndLine)
{
    // The second record spans two lines, so the third starts on line 4.
    const QString message = errorOf(QStringLiteral("a,b\n\"1\n2\",3\nx,y,z\n"));
    EXPECT_EQ(message, QStringLiteral("3 行目（ファイルの 4 行目から）の値の数（3）が見出しの列の数（2）と違います。"));
}

TEST(CsvReader, EmptyValuesBeyondTheHeaderAreDroppedAndOthersRefused)
{
    // Google's Outlook CSV ends every row with a separator.
    const auto records = readAll(QStringLiteral("a,b\n1,2,\n\"3\",\"4\",,\"\"\n"));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1], (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(records[2], (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    // The x makes the surplus real, and the empty value before it is then counted as well, which
    // gives 4. A row that is too short is refused too, not filled up.
    EXPECT_EQ(errorOf(QStringLiteral("a,b\n1,2,,x\n")),
              QStringLiteral("2 行目（ファイルの 2 行目から）の値の数（4）が見出しの列の数（2）と違います。"));
    EXPECT_EQ(errorOf(QStringLiteral("a,b,c\n1,2\n")),
              QStringLiteral("2 行目（ファイルの 2 行目から）の値の数（2）が見出しの列の数（3）と違います。"));
}

TEST(CsvReader, InputBeyondTheLimitsIsReported)
{
    // The quote is never closed here, but the record passes the length limit before the input
    // ends, so the message is the one for length. The short case below reaches the end first and
    // is told about the quote.
    const QString open = QStringLiteral("a\n\"") + QString(CsvReader::kMaxRecordChars, u'x') + u'\n';
    const QString many = QStringLiteral("a\n") + QString(CsvReader::kMaxValues + 1, u',') + u'\n';
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a,b\n1,\"open\n"),
         QStringLiteral("2 行目（ファイルの 2 行目から）の引用符（\"）が閉じられていません。")},
        {open,
         QStringLiteral("2 行目（ファイルの 2 行目から）が長すぎます（引用符が閉じられていないかもしれません）。")},
        {many, QStringLiteral("2 行目（ファイルの 2 行目から）の値が多すぎます。")},
    };
    // Large pieces, since feeding such long texts three characters at a time would take a great
    // many calls. The failure output shows just the first 20 characters.
    for (const auto &[text, message] : cases)
        EXPECT_EQ(errorOf(text, 64 * 1024), message) << text.left(20).toStdString();
}

TEST(CsvReader, GuessesTheSeparatorFromTheFirstLine)
{
    // Commas inside quotes and those on the second line do not count, which leaves two tabs and no
    // comma. The next line has two commas against one tab.
    EXPECT_EQ(guessDelimiter(QStringLiteral("氏名\t住所\t\"a,b,c\"\n1,2,3,4")), CsvDelimiter::Tab);
    EXPECT_EQ(guessDelimiter(QStringLiteral("氏名,住所\tx,y")), CsvDelimiter::Comma);
}

TEST(TextEncoding, IsToldFromTheFirstBytes)
{
    const QString sample = QStringLiteral("氏名,住所\r\n山田太郎,東京都");
    // The bytes are copied in the machine's own order, taken to be little-endian; swapping each
    // pair then gives the big-endian form.
    QByteArray le(reinterpret_cast<const char *>(sample.utf16()), sample.size() * 2);
    QByteArray be = le;
    for (qsizetype i = 0; i + 1 < be.size(); i += 2)
        std::swap(be[i], be[i + 1]);
    // Latin letters in UTF-16 have a zero as every second byte, so this text can be told without a
    // byte order mark.
    const QString latin = QStringLiteral("Name,Email\r\nJohn,j@example.com");
    const QByteArray latinLe(reinterpret_cast<const char *>(latin.utf16()), latin.size() * 2);
    const QByteArray utf8 = sample.toUtf8();
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
        int bom;
    } cases[] = {
        {"\xEF\xBB\xBF" + utf8, TextEncoding::Utf8, 3},
        {utf8, TextEncoding::Utf8, 0},
        {utf8.left(utf8.size() - 1), TextEncoding::Utf8, 0}, // the sample cut inside a character
        {store::cp932::encode(sample), TextEncoding::Cp932, 0},
        {"\xFF\xFE" + le, TextEncoding::Utf16LE, 2},
        {"\xFE\xFF" + be, TextEncoding::Utf16BE, 2},
        {latinLe, TextEncoding::Utf16LE, 0},
        // Western accents: bytes that cannot be CP932 (é then a space, or an
        // undefined trail byte); a lead byte cut at the sample's end still can.
        {QByteArray("Name,City\r\nRen\xE9 ,Z\xFC" "rich\r\n"), TextEncoding::Windows1252, 0},
        {QByteArray("Name\r\nJos\xE9,\x80 5\r\n"), TextEncoding::Windows1252, 0},
        {store::cp932::encode(sample).chopped(1), TextEncoding::Cp932, 0},
    };
    for (const Case &c : cases) {
        const EncodingGuess guess = guessEncoding(c.bytes);
        EXPECT_EQ(guess.encoding, c.encoding) << c.bytes.toHex().toStdString();
        // The number of bytes to pass over before the text begins, 0 when there is no mark.
        EXPECT_EQ(guess.bomBytes, c.bom);
    }
}

TEST(TextEncoding, DecodesCharactersSplitBetweenPieces)
{
    const QString text = QStringLiteral("山田\n太郎ｶﾅ😀\n");
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Cp932, TextEncoding::Utf16LE}) {
        QByteArray bytes;
        // The emoji has no code in CP932, so that encoding gets a text without it. The half-width
        // kana are single bytes there, between kanji of two.
        if (encoding == TextEncoding::Utf8)
            bytes = text.toUtf8();
        else if (encoding == TextEncoding::Cp932)
            bytes = store::cp932::encode(QStringLiteral("山田\n太郎ｶﾅ\n"));
        else
            bytes = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        StreamDecoder decoder(encoding);
        QString decoded;
        // One byte a call cuts each longer character apart; the emoji is spread over four calls in
        // UTF-8 and, as a surrogate pair, in UTF-16 too.
        for (const char byte : bytes)
            decoded += decoder.decode(QByteArrayView(&byte, 1));
        decoded += decoder.finish();
        EXPECT_EQ(decoded, encoding == TextEncoding::Cp932 ? QStringLiteral("山田\n太郎ｶﾅ\n") : text);
    }
}

TEST(TextEncoding, Windows1252DecodesItsOwnHighBytes)
{
    StreamDecoder decoder(TextEncoding::Windows1252);
    // The literal is broken after \x93 because the C, a and f that follow are hexadecimal digits
    // and would be read into the escape. Byte 81 has no character in this encoding and comes out
    // as U+FFFD.
    QString decoded = decoder.decode(QByteArray("M\xFC" "ller \x80\x93" "Caf\xE9\x94 \x81"));
    decoded += decoder.finish();
    EXPECT_EQ(decoded, QString::fromUtf16(u"Müller €“Café” \uFFFD"));
    EXPECT_FALSE(binaryRefusal(QByteArray("Name\r\nM\xFC" "ller\r\n"), TextEncoding::Windows1252));
}

TEST(TextEncoding, ABinaryFileIsRefusedWithAClearMessage)
{
    QTemporaryDir dir;
    // The length is given because the data contains zero bytes, at which a plain literal would
    // end. The name ends in .csv, so the refusal has to come from the content.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    png += QByteArray(200, '\x01');
    const QString path = writeFile(dir, QStringLiteral("address.csv"), png);
    try {
        inspectFile(path);
        FAIL() << "a binary file was read";
    } catch (const ImportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("address.csv は文字のファイルではないため読み込めません（画像や圧縮ファイルなどのようです）。"));
    }
    // Tab, CR and LF are control characters too, but ordinary ones in text, so they must not count
    // as signs of a binary file.
    EXPECT_FALSE(binaryRefusal(QByteArray("氏名,住所\r\n\t1,2\r\n"), TextEncoding::Utf8));
}

TEST(TextFile, RefusesWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    for (const QString &path : {dir.path(), dir.filePath(QStringLiteral("missing.csv"))}) {
        // The braces matter: TextFile(path) as a statement would declare a variable called path
        // instead of opening the file.
        EXPECT_THROW(TextFile{path}, ImportError) << path.toStdString();
    }
}

TEST(ImportSource, ReadsACp932FileWithItsHeaderAndTheEncodingCanBeChanged)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("list.txt"),
                                   store::cp932::encode(QStringLiteral("氏名\t〒\t住所1\r\n山田\t1000001\t東京都\r\n")));
    // The name ends in .txt, so the kind, the encoding and the tab are found from the content.
    ImportSource source = inspectFile(path);
    EXPECT_EQ(source.kind, FileKind::Csv);
    EXPECT_EQ(source.encoding, TextEncoding::Cp932);
    EXPECT_EQ(source.delimiter, CsvDelimiter::Tab);
    EXPECT_EQ(source.header, (QStringList{QStringLiteral("氏名"), QStringLiteral("〒"), QStringLiteral("住所1")}));
    EXPECT_EQ(source.mapping.columns, (std::vector<Target>{Target::Simei, Target::YubinBango, Target::Jusho1}));
    // The rows start after the header, so row 0 is the one with 山田 and its third value is the
    // address.
    EXPECT_EQ(firstCsvRows(source, 5).at(0).at(2), QStringLiteral("東京都"));

    // The same bytes read as UTF-8 give garbled names but no error, so a wrong choice can be made
    // and undone. value(0) gives an empty string should the header come out empty.
    const ImportSource asUtf8 = reinspect(source, TextEncoding::Utf8, CsvDelimiter::Tab);
    EXPECT_EQ(asUtf8.encoding, TextEncoding::Utf8);
    EXPECT_NE(asUtf8.header.value(0), QStringLiteral("氏名"));
}
