#include "store/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <random>
#include <gtest/gtest.h>

using namespace store;

struct ByteCase {
    const char *name;
    QString text;
    int bytes;
};

class Cp932Length : public ::testing::TestWithParam<ByteCase> {};

TEST_P(Cp932Length, CountsBytesAsCodePage932Does)
{
    EXPECT_EQ(cp932::byteLength(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932Length,
    ::testing::Values(ByteCase{"ascii", QStringLiteral("abc-123"), 7},
                      ByteCase{"halfWidthKana", QStringLiteral("ｶﾞｿﾞﾎﾟｰ"), 7},
                      ByteCase{"fullWidth", QStringLiteral("勤務先"), 6},
                      ByteCase{"fullWidthDigitsAndSpace", QStringLiteral("１　２"), 6},
                      // Not in the code page: counted as two bytes each, kept as typed.
                      ByteCase{"notInCodePage", QStringLiteral("鷗"), 2},
                      ByteCase{"rareKanji", QStringLiteral("𠮷野"), 4},
                      ByteCase{"empty", QString(), 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Cp932Cut, TwentyOneFullWidthCharactersDoNotFitFortyBytes)
{
    const QString name(21, QChar(u'山'));
    EXPECT_EQ(cp932::cutToBytes(name, 40), QString(20, QChar(u'山')));
    const QString ascii(40, QChar(u'a'));
    EXPECT_EQ(cp932::cutToBytes(ascii, 40), ascii);
}

TEST(Cp932Cut, NeverSplitsACharacter)
{
    // 39 bytes of ASCII then a two-byte character: only the ASCII fits.
    const QString text = QString(39, QChar(u'a')) + QStringLiteral("漢");
    EXPECT_EQ(cp932::cutToBytes(text, 40), QString(39, QChar(u'a')));
    // A surrogate pair is one character.
    EXPECT_EQ(cp932::cutToBytes(QStringLiteral("a𠮷"), 2), QStringLiteral("a"));
    EXPECT_EQ(cp932::cutToBytes(QStringLiteral("a𠮷"), 3), QStringLiteral("a𠮷"));
    // Half-width kana count one byte each.
    EXPECT_EQ(cp932::cutToBytes(QStringLiteral("ｱｲｳｴｵｶｷ"), 6), QStringLiteral("ｱｲｳｴｵｶ"));
}

TEST(Cp932Codec, RoundTripsAndReplacesWhatItCannotEncode)
{
    const QString text = QStringLiteral("東京都千代田区ｶﾅ１２3－〒");
    EXPECT_EQ(cp932::decode(cp932::encode(text)), text);

    int replaced = -1;
    const QByteArray bytes = cp932::encode(QStringLiteral("a鷗b𠮷"), &replaced);
    EXPECT_EQ(bytes, QByteArray("a?b?"));
    EXPECT_EQ(replaced, 2);
}

TEST(Cp932Codec, DecodesInvalidBytesAsReplacementCharacter)
{
    // 0x82 starts a two-byte character; cut off at the end it is invalid.
    EXPECT_EQ(cp932::decode(QByteArray("ab\x82", 3)), QStringLiteral("ab\uFFFD"));
    EXPECT_EQ(cp932::decode(QByteArray("\x93\x8c\x8b\x9e")), QStringLiteral("東京"));
}

namespace {

// Decoding as iconv does it, a byte it cannot take becoming U+FFFD and the
// next read on its own: what the table must give for any bytes.
QString iconvDecode(QByteArrayView bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    QByteArray out;
    const char *in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char buffer[256];
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, const_cast<char **>(&in), &inLeft, &outPtr, &outLeft);
        out.append(buffer, qsizetype(outPtr - buffer));
        if (rc == size_t(-1) && errno != E2BIG) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            ++in;
            --inLeft;
            out.append("\xEF\xBF\xBD");
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}

} // namespace

TEST(Cp932Codec, DecodesAnyBytesAsIconvDoes)
{
    // Every pair of bytes, then random runs weighted towards lead bytes.
    QByteArray pairs;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            pairs.append(char(lead));
            pairs.append(char(trail));
            pairs.append('\n');
        }
    }
    EXPECT_EQ(cp932::decode(pairs), iconvDecode(pairs));
    std::mt19937 random(932);
    for (int run = 0; run < 200; ++run) {
        QByteArray bytes;
        const int size = int(random() % 64);
        for (int i = 0; i < size; ++i)
            bytes.append(char(random() % 3 == 0 ? 0x81 + random() % 0x7C : random() % 256));
        EXPECT_EQ(cp932::decode(bytes), iconvDecode(bytes)) << bytes.toHex().toStdString();
    }
}
