/*
 * Checks three pieces of text handling: splitting a line into comma-separated fields, breaking a
 * device's bytes into lines, and bringing a folder's name into one form. Each has a table of named
 * cases run through a parameterised test. Single tests add what a table cannot show: field views
 * over reused buffers, a device that cannot be read, and the default folder. The first two share a
 * concern, as both hand out views whose bytes belong to someone else.
 */
#include "updater/commatext.h"
#include "updater/tabledirectory.h"
#include "updater/textlines.h"

#include "store/storeerror.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace {

using yorimichi::splitCommaText;

struct CommaCase {
    const char *name;
    QString line;
    QStringList fields;
};

std::ostream &operator<<(std::ostream &out, const CommaCase &c)
{
    return out << c.name;
}

class CommaText : public testing::TestWithParam<CommaCase> {};

TEST_P(CommaText, SplitsLikeTheCommaTextRule)
{
    const CommaCase &c = GetParam();
    EXPECT_EQ(splitCommaText(c.line), c.fields) << qPrintable(c.line);
}

// Outside quotes a blank ends a field just as a comma does, so a b,c has three fields. A comma at
// the very end adds an empty field, but a comma followed only by blanks does not: "a," gives two
// fields and "a, " gives one. The _s literal keeps its full length, so the NUL in the last case
// really is inside the string.
const CommaCase kCommaCases[] = {
    {"plain", u"a,b,c"_s, {u"a"_s, u"b"_s, u"c"_s}},
    {"quoted", uR"("a","b")"_s, {u"a"_s, u"b"_s}},
    {"kenAllLine", uR"(01101,"060  ","0600000","ﾎｯｶｲﾄﾞｳ",0)"_s,
     {u"01101"_s, u"060  "_s, u"0600000"_s, u"ﾎｯｶｲﾄﾞｳ"_s, u"0"_s}},
    {"commaAndBlanksInsideQuotes", uR"("a, b ,c",d)"_s, {u"a, b ,c"_s, u"d"_s}},
    {"fullWidthCommaIsText", uR"("一、二",三)"_s, {u"一、二"_s, u"三"_s}},
    {"doubledQuote", uR"("say ""hi""",x)"_s, {u"say \"hi\""_s, u"x"_s}},
    {"onlyADoubledQuote", uR"("""")"_s, {u"\""_s}},
    {"emptyQuoted", uR"("",a)"_s, {QString(), u"a"_s}},
    {"unclosedQuoteRunsToEnd", uR"(a,"b,c)"_s, {u"a"_s, u"b,c"_s}},
    {"unclosedQuoteWithDoubledQuote", uR"("b""c)"_s, {u"b\"c"_s}},
    {"textAfterClosingQuoteIsOwnField", uR"("ab"cd,e)"_s, {u"ab"_s, u"cd"_s, u"e"_s}},
    {"quoteInsideUnquotedField", uR"(a"b,c)"_s, {u"a\"b"_s, u"c"_s}},
    {"unquotedBlankShiftsFields", u"a b,c"_s, {u"a"_s, u"b"_s, u"c"_s}},
    {"tabEndsUnquotedField", u"a\tb"_s, {u"a"_s, u"b"_s}},
    {"leadingBlanksSkipped", u"  \t a,b"_s, {u"a"_s, u"b"_s}},
    {"blanksAroundCommaSkipped", u"a , b"_s, {u"a"_s, u"b"_s}},
    {"fullWidthSpaceIsNoBlank", u"a\u3000b,c"_s, {u"a\u3000b"_s, u"c"_s}},
    {"twoCommasGiveEmptyField", u"a,,b"_s, {u"a"_s, QString(), u"b"_s}},
    {"trailingComma", u"a,"_s, {u"a"_s, QString()}},
    {"trailingCommas", u"a,,"_s, {u"a"_s, QString(), QString()}},
    {"trailingCommaThenBlank", u"a, "_s, {u"a"_s}},
    {"onlyAComma", u","_s, {QString(), QString()}},
    {"leadingComma", u",a"_s, {QString(), u"a"_s}},
    {"empty", QString(), {}},
    {"blanksOnly", u" \t "_s, {}},
    {"nulEndsTheLine", u"a,b\0,c"_s, {u"a"_s, u"b"_s}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommaText, testing::ValuesIn(kCommaCases),
                         [](const testing::TestParamInfo<CommaCase> &info) { return std::string(info.param.name); });

// A field with a doubled quote is no unbroken piece of the line, so its view has to point into the
// unquoted buffer. Two such fields in one line check that writing the second does not invalidate
// the view of the first.
TEST(CommaTextViews, ViewsStayValidWhileBuffersAreReused)
{
    std::vector<QStringView> fields;
    QString unquoted;
    const QString first = uR"("a""b","c""d",e)"_s;
    splitCommaText(first, fields, unquoted);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], u"a\"b");
    EXPECT_EQ(fields[1], u"c\"d");
    EXPECT_EQ(fields[2], u"e");

    // The second call gets the vector and the buffer still filled. Two fields, not five, show that
    // old ones are dropped. Views from the first call must not be used from here on.
    const QString second = uR"(x,"y""")"_s;
    splitCommaText(second, fields, unquoted);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], u"x");
    EXPECT_EQ(fields[1], u"y\"");
}

struct LinesCase {
    const char *name;
    QByteArray text;
    QList<QByteArray> lines;
    // False where the text stops without a line break after its last line. For an empty text the
    // default stands, as no line is ever seen.
    bool lastLineEnded = true;
};

std::ostream &operator<<(std::ostream &out, const LinesCase &c)
{
    return out << c.name;
}

class Lines : public testing::TestWithParam<LinesCase> {};

// Read in blocks of every small size too, so that line breaks, CR LF pairs and
// double-byte characters fall across the ends of blocks.
TEST_P(Lines, BreaksLikeAReader)
{
    const LinesCase &c = GetParam();
    // With blocks of one byte a CR is always the last byte of its block, so the reader must
    // remember it until the next block shows whether an LF belongs to it.
    for (const qsizetype blockSize : {qsizetype(1), qsizetype(2), qsizetype(3), yorimichi::TextLines::kBlockSize}) {
        SCOPED_TRACE(testing::Message() << "block size " << blockSize);
        // QBuffer works on the array it is given by pointer, so each round has its own copy, which
        // outlives the device.
        QByteArray text = c.text;
        QBuffer device(&text);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        yorimichi::TextLines lines(device, blockSize);
        QList<QByteArray> seen;
        QByteArrayView line;
        bool ended = true;
        while (lines.next(line)) {
            // The line is copied at once, since the view does not own its bytes and the next call
            // may replace them.
            seen << line.toByteArray();
            ended = lines.lineEnded();
        }
        EXPECT_EQ(seen, c.lines);
        EXPECT_EQ(ended, c.lastLineEnded);
    }
}

// CR LF, LF and CR alone each end one line. In "ab\r\r\ncd\n\r" the first CR ends ab, the CR LF
// after it ends an empty line, LF ends cd, and the last CR ends another empty line. A break at the
// end of the text does not start one more line.
const LinesCase kLinesCases[] = {
    {"crlf", "a\r\nb\r\n", {"a", "b"}},
    {"lastLineWithoutBreak", "a\r\nb", {"a", "b"}, false},
    {"lf", "a\nb\n", {"a", "b"}},
    {"loneCr", "a\rb", {"a", "b"}, false},
    {"loneCrAtTheEnd", "a\rb\r", {"a", "b"}},
    {"crThenLf", "ab\r\r\ncd\n\r", {"ab", "", "cd", ""}},
    {"emptyLineInside", "a\r\n\r\nb\r\n", {"a", "", "b"}},
    {"extraEmptyLineAtEnd", "a\r\n\r\n", {"a", ""}},
    {"empty", "", {}},
    {"onlyABreak", "\r\n", {""}},
    // 0x0D and 0x0A never occur inside a CP932 character: "ソ" is 83 5C, "表" 95 5C.
    {"doubleByteCharacters", "\x83\x5c\x95\x5c\r\n\x82\xa0", {"\x83\x5c\x95\x5c", "\x82\xa0"}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Lines, testing::ValuesIn(kLinesCases),
                         [](const testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

TEST(Lines, UnreadableDeviceThrows)
{
    // Construction lies outside the expected throw: it has to succeed, and the error comes with
    // the first read.
    QBuffer device; // never opened
    yorimichi::TextLines lines(device);
    QByteArrayView line;
    EXPECT_THROW(lines.next(line), store::StoreError);
}

struct DirectoryCase {
    const char *name;
    QString given;
    QString normalised;
};

std::ostream &operator<<(std::ostream &out, const DirectoryCase &c)
{
    return out << c.name;
}

class TableDirectory : public testing::TestWithParam<DirectoryCase> {};

TEST_P(TableDirectory, IsNormalised)
{
    EXPECT_EQ(yorimichi::normaliseTableDirectory(GetParam().given), GetParam().normalised);
}

// Blanks have to go before the slashes, or "/data/table/  " would keep its slash. Backslashes
// count as slashes, including at the end. A name of nothing but slashes is cut down to one, never
// to an empty name.
const DirectoryCase kDirectoryCases[] = {
    {"unchanged", u"/data/table"_s, u"/data/table"_s},
    {"trailingSlash", u"/data/table/"_s, u"/data/table"_s},
    {"trailingSlashes", u"/data/table///"_s, u"/data/table"_s},
    {"backslashes", u"\\data\\table\\"_s, u"/data/table"_s},
    {"blanksAtBothEnds", u" \t/data/my table \n"_s, u"/data/my table"_s},
    {"blanksBeforeTrailingSlash", u"/data/table/  "_s, u"/data/table"_s},
    {"rootStays", u"/"_s, u"/"_s},
    {"rootStaysFromSlashes", u"///"_s, u"/"_s},
    {"relative", u"tables/"_s, u"tables"_s},
    {"blanksOnlyIsEmpty", u"   "_s, QString()},
    {"empty", QString(), QString()},
};

INSTANTIATE_TEST_SUITE_P(Cases, TableDirectory, testing::ValuesIn(kDirectoryCases),
                         [](const testing::TestParamInfo<DirectoryCase> &info) { return std::string(info.param.name); });

// The root already ends in a slash, so a plain joining with another one would give //ZipTable.
TEST(TableDirectory, DefaultIsZipTableBesideTheProgram)
{
    EXPECT_EQ(yorimichi::defaultTableDirectory(u"/opt/yorimichi"_s), u"/opt/yorimichi/ZipTable"_s);
    EXPECT_EQ(yorimichi::defaultTableDirectory(u"/"_s), u"/ZipTable"_s);
}

} // namespace
