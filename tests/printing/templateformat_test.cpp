/*
 * Checks the report template format in both directions: definitions built in code are written as
 * XML, parsed back and compared, and hand-written XML is parsed to see which definition or which
 * error comes out. The in-memory tests pass parseTemplate a file name, which turns up in the error
 * messages; the tests about files go through saveTemplateFile and readTemplateFile. Equality of
 * definitions shows that nothing is lost, and equality of bytes after a second write shows that
 * the written form is stable. The closing tests cover two neighbours of the format, the offset
 * kept per printer and the extension given to a typed file name.
 */
#include "printing/builtinreports.h"
#include "printing/emptyaddresses.h"
#include "printing/overloaded.h"
#include "printing/printeroffset.h"
#include "printing/templatefilename.h"
#include "printing/templateformat.h"
#include "printing/templateinstall.h"
#include "qtprinters.h"
#include "store/appsettings.h"
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace printing;

namespace {

// One definition with all the object kinds that fontOf visits, plus labels, preview settings and
// objects on the sheet. The round-trip tests compare it as a whole, so a new property is covered
// here only once it gets a value other than its default. The labels must stay set, because the
// writer leaves the sheet's objects out without them.
ReportDefinition everyKindOfObject()
{
    ReportDefinition def;
    // Four different margins, so that two sides swapped in writing or reading make the comparison
    // fail.
    def.page = PageSetup{100, 148, Orientation::Landscape, Margins{1.5, 2, 3, 4.25}};
    def.mainDataSource = QStringLiteral("frxDBDatasetAll");
    // The two sizes differ in width alone, 89 against 83.8, which is enough to reveal them being
    // exchanged.
    def.labels = LabelSheet{2, 6, QPointF(18.6, 21.6), QSizeF(89, 42.3), QSizeF(83.8, 42.3)};
    def.preview = PreviewSettings{true, 75};
    TextStyle style;
    style.fontFamily = QStringLiteral("IPAex明朝");
    style.pointSize = 12.5;
    style.bold = true;
    // Three different channels, so a wrong channel order cannot go unnoticed.
    style.color = QColor(0x12, 0x34, 0x56);
    style.halign = HAlign::Right;
    style.valign = VAlign::Bottom;
    style.writing = Writing::Vertical;
    style.shrinkToFit = true;
    style.distributeMaxGap = 0.5;
    style.lineSpacing = 1.5;
    style.verticalConversion = true;
    style.chomeInTensForm = true;
    style.blankWhenFieldsEmpty = true;
    // The angle brackets, the ampersand and the line break come back only if they are escaped and
    // the reader leaves the white space alone. The field in brackets has to be a real one, since
    // parsing refuses a template that names an unknown field.
    def.objects.push_back(TextBox{QStringLiteral("Jusho1"), QRectF(80, 26, 8, 92),
                                  QStringLiteral("<&> \"引用\"\n二行目 [frxDBDatasetAll.\"Jusho1\"]"), style});
    PostalCodeBoxes postal;
    postal.name = QStringLiteral("Yubin");
    // The steps are uneven (7, 7, 7.6, then 6.8), so the positions survive only if each is written
    // by itself; a first position and a common step could not reproduce them.
    postal.boxLefts = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
    postal.top = 12;
    postal.drawFrames = true;
    def.objects.push_back(postal);
    // This picture comes from a field and the next one from a file name, with the flag set the
    // other way, so both sources and both flag values make the round trip.
    def.objects.push_back(Picture{QStringLiteral("Photo"), QRectF(1, 2, 30, 20),
                                  QStringLiteral("[frxDBDatasetGazou.\"Gazou\"]"), QString(), false, {}});
    def.objects.push_back(Picture{QStringLiteral("Logo"), QRectF(1, 2, 3, 4), QString(), QStringLiteral("logo.png"), true, {}});
    def.objects.push_back(Line{QStringLiteral("Rule"), QPointF(0, 1), QPointF(100, 1.5), 0.3, Qt::red});
    // The fill has an alpha of 128, which is lost unless the written colour carries its
    // transparency.
    def.objects.push_back(Rectangle{QStringLiteral("Box"), QRectF(5, 5, 10, 10), 0.1, Qt::blue, QColor(255, 255, 0, 128)});
    NameBlock block;
    block.name = QStringLiteral("Atena");
    block.rect = QRectF(34, 32, 32, 106);
    block.nameText = QStringLiteral("[frxDBDatasetAll.\"Simei\"]");
    // Angle brackets again, because a name block keeps its texts in child elements of their own,
    // where they need escaping as well.
    block.honorific = QStringLiteral("<様>");
    block.jointNames = QStringLiteral("[frxDBDatasetAll.\"Renmei\"]\n花子");
    block.jointHonorific = QStringLiteral("様");
    block.fontFamily = QStringLiteral("IPAexゴシック");
    block.pointSize = 26.5;
    block.bold = true;
    block.color = Qt::darkBlue;
    block.writing = Writing::Horizontal;
    block.verticalConversion = false;
    def.objects.push_back(block);
    NameBlock bare;
    bare.name = QStringLiteral("Bare");
    // An honorific emptied on purpose must stay empty after reading, and not turn into whatever a
    // name block starts with.
    bare.honorific.clear();
    def.objects.push_back(bare);
    TextStyle heading;
    heading.pointSize = 14;
    heading.bold = true;
    // Nothing else in this definition sets a size group, so the round trip of that property rests
    // on this heading.
    heading.sizeGroup = QStringLiteral("head");
    def.sheetObjects.push_back(TextBox{QStringLiteral("Title"), QRectF(15, 12, 180, 9),
                                       QStringLiteral("年賀状リスト　[Nenga.\"Season\"]"), heading});
    def.sheetObjects.push_back(Line{QStringLiteral("HeadingRule"), QPointF(15, 37.6), QPointF(195, 37.6), 0.35, Qt::black});
    // A line width of 0 is a legal value, while a negative one is refused as out of range.
    def.sheetObjects.push_back(Rectangle{QStringLiteral("Band"), QRectF(15, 24, 180, 13), 0, Qt::black, QColor(0xee, 0xee, 0xee)});
    return def;
}

} // namespace

// The definitions are compared first, then the bytes. The second check means that opening a
// written template and saving it unchanged gives the same file.
TEST(TemplateFormat, WritesAndReadsBackEveryProperty)
{
    for (const ReportDefinition &def : {everyKindOfObject(), builtInCurrentRecordReport(), builtInShownRecordsReport()}) {
        const QByteArray written = writeTemplate(def);
        const TemplateReadResult read = parseTemplate(written, QStringLiteral("x.fr3"));
        ASSERT_TRUE(read.definition) << read.error.message.toStdString();
        EXPECT_TRUE(*read.definition == def);
        EXPECT_EQ(writeTemplate(*read.definition), written);
    }
}

// A label sheet's heading: its objects stand in <sheet> before the label's,
// written the same way; what is read from a written file is written again
// to the same bytes, the shipped list's heading too.
TEST(TemplateFormat, ASheetsObjectsAreWrittenInTheirOwnElement)
{
    const ReportDefinition def = everyKindOfObject();
    const QString written = QString::fromUtf8(writeTemplate(def));
    // The search text includes the line breaks and the indentation, so it also pins the layout of
    // the output. A missing sheet gives -1 and stops the test here, before the order checks below
    // could pass by accident.
    const qsizetype sheet = written.indexOf(QStringLiteral("\n  <sheet>\n    <text name=\"Title\""));
    ASSERT_GE(sheet, 0) << written.toStdString();
    EXPECT_LT(sheet, written.indexOf(QStringLiteral("<text name=\"Jusho1\"")));
    // With the check above this places the closing tag between the heading and the first label
    // object, so the label's objects are outside the sheet element.
    EXPECT_LT(written.indexOf(QStringLiteral("\n  </sheet>")), written.indexOf(QStringLiteral("<text name=\"Jusho1\"")));

    // The labels may stand after the sheet.
    const TemplateReadResult later = parseTemplate(
        "<harunire-report version=\"1\"><sheet><line/></sheet><labels cell-width=\"10\" cell-height=\"10\"/></harunire-report>",
        QStringLiteral("t.fr3"));
    // The reader cannot refuse a sheet on meeting it, as the labels that justify it may still
    // follow; whether there are any is known only once the rest has been read.
    ASSERT_TRUE(later.definition) << later.error.message.toStdString();
    EXPECT_EQ(later.definition->sheetObjects.size(), 1u);
    EXPECT_TRUE(later.definition->objects.empty());
    // A template with objects only on its sheet still counts as having content.
    EXPECT_FALSE(later.definition->isEmpty());

    // Without labels (the designer's ラベル用紙 turned off) the sheet is left
    // out, and the file stays readable.
    ReportDefinition page = def;
    // The sheet's objects stay in this copy, so the definition read back differs from it as a
    // whole; that is why only the label's objects are compared below.
    page.labels.reset();
    const TemplateReadResult read = parseTemplate(writeTemplate(page), QStringLiteral("t.fr3"));
    ASSERT_TRUE(read.definition) << read.error.message.toStdString();
    EXPECT_TRUE(read.definition->sheetObjects.empty());
    EXPECT_EQ(read.definition->objects, page.objects);

    const QString list = QStringLiteral("nenga_list.fr3");
    const TemplateReadResult shipped = parseTemplate(shippedTemplate(list), list);
    ASSERT_TRUE(shipped.definition);
    // The shipped file's own bytes are not compared, because its layout need not be the writer's.
    // From this first write on, the bytes have to repeat.
    const QByteArray once = writeTemplate(*shipped.definition);
    const TemplateReadResult again = parseTemplate(once, list);
    ASSERT_TRUE(again.definition);
    EXPECT_EQ(*again.definition, *shipped.definition);
    EXPECT_EQ(writeTemplate(*again.definition), once);
}

namespace {

// The four properties shared by the object kinds that have a font, gathered so that one table can
// serve them all. The sizes are compared exactly, which works here because 26.5 and whole numbers
// have exact binary values.
struct Font {
    QString family;
    double pointSize = 0;
    bool bold = false;
    QColor color;
    bool operator==(const Font &) const = default;
};

// Gives the font of any report object, or nothing for the kinds that draw no text. There is no
// catch-all branch, so a new kind of object does not compile until it is placed in one of the
// groups.
std::optional<Font> fontOf(const ReportObject &object)
{
    return std::visit(
        overloaded{
            [](const TextBox &t) -> std::optional<Font> {
                // A text box keeps its font inside its style; the postal code row and the name
                // block hold the same four values directly.
                return Font{t.style.fontFamily, t.style.pointSize, t.style.bold, t.style.color};
            },
            [](const OneOf<PostalCodeBoxes, NameBlock> auto &o) -> std::optional<Font> {
                return Font{o.fontFamily, o.pointSize, o.bold, o.color};
            },
            [](const OneOf<Picture, Line, Rectangle> auto &) -> std::optional<Font> { return std::nullopt; },
        },
        object);
}

} // namespace

// Text boxes, postal-code rows and name blocks keep their font in the same
// four attributes: each kind's own font when they are left out, written in
// one order, and the bold and the colour only when they differ from plain black.
TEST(TemplateFormat, EveryKindWithAFontWritesAndReadsItAlike)
{
    const Font custom{QStringLiteral("IPAexゴシック"), 26.5, true, QColor(0x00, 0x00, 0x8b)};
    const QString customAttributes =
        QStringLiteral(" font=\"IPAexゴシック\" size=\"26.5\" bold=\"true\" color=\"#00008b\"");
    const struct {
        const char *element;
        Font font;
        // A piece of the output that must occur as it stands. It runs on into the next attribute
        // or the closing bracket, so a needless bold or colour breaks the match: for a plain text
        // the size of 10 must be followed at once by writing.
        QString written;
    } cases[] = {
        {"<text>x</text>",
         {QStringLiteral("IPAexゴシック"), 10, false, Qt::black},
         QStringLiteral(" font=\"IPAexゴシック\" size=\"10\" writing=")},
        {"<postal-code x=\"1\">x</postal-code>",
         {QStringLiteral("IPAex明朝"), 16, false, Qt::black},
         QStringLiteral(" font=\"IPAex明朝\" size=\"16\">")},
        {"<name-block/>",
         {QStringLiteral("IPAex明朝"), 28, false, Qt::black},
         QStringLiteral(" font=\"IPAex明朝\" size=\"28\" writing=")},
        {"<text font=\"IPAexゴシック\" size=\"26.5\" bold=\"true\" color=\"#00008b\">x</text>", custom,
         customAttributes + QStringLiteral(" writing=")},
        {"<postal-code x=\"1\" font=\"IPAexゴシック\" size=\"26.5\" bold=\"true\" color=\"#00008b\">x</postal-code>",
         custom, customAttributes + u'>'},
        {"<name-block font=\"IPAexゴシック\" size=\"26.5\" bold=\"true\" color=\"#00008b\"/>", custom,
         customAttributes + QStringLiteral(" writing=")},
    };
    for (const auto &c : cases) {
        const QByteArray content = QByteArray("<harunire-report version=\"1\">") + c.element + "</harunire-report>";
        const TemplateReadResult read = parseTemplate(content, QStringLiteral("t.fr3"));
        ASSERT_TRUE(read.definition) << c.element << ": " << read.error.message.toStdString();
        // Stops the test unless there is exactly one object, since front() on an empty list is
        // undefined.
        ASSERT_EQ(read.definition->objects.size(), 1u) << c.element;
        EXPECT_TRUE(fontOf(read.definition->objects.front()) == c.font) << c.element;
        const QString written = QString::fromUtf8(writeTemplate(*read.definition));
        EXPECT_TRUE(written.contains(c.written)) << c.element << "\n" << written.toStdString();
        // What was written must also be readable, which finding the attributes in the text does
        // not show by itself.
        const TemplateReadResult again = parseTemplate(written.toUtf8(), QStringLiteral("t.fr3"));
        ASSERT_TRUE(again.definition) << c.element;
        EXPECT_TRUE(*again.definition == *read.definition) << c.element;
    }
}

TEST(TemplateFormat, SavesWholeFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.fr3"));
    QString error;
    ASSERT_TRUE(saveTemplateFile(path, everyKindOfObject(), &error));
    const TemplateReadResult read = readTemplateFile(path);
    ASSERT_TRUE(read.definition);
    EXPECT_TRUE(*read.definition == everyKindOfObject());
    // Saving does not create the folder that is missing here. It has to report the failure through
    // its result and leave a text for the user.
    EXPECT_FALSE(saveTemplateFile(dir.filePath(QStringLiteral("missing/a.fr3")), everyKindOfObject(), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Which kind of error comes out depends on how far the reader gets. Content that is not XML, or
// whose root is another element, is no template at all; under the right root a fault is damage,
// except for a higher version number and an unknown field, which have kinds of their own because
// the user needs a different message.
TEST(TemplateFormat, RefusesWhatIsNoTemplateOrIsDamaged)
{
    using Kind = TemplateError::Kind;
    struct Case {
        const char *content;
        Kind kind;
        // Null where the exact wording is left open; then there only has to be some message.
        const char *message;
    };
    const Case cases[] = {
        {"", Kind::NotATemplate, "「t.fr3」はハルニレのレポートテンプレートではありません。"},
        {"\x89PNG\r\n\x1a\n", Kind::NotATemplate, "「t.fr3」はハルニレのレポートテンプレートではありません。"},
        {"hagaki: yes\n", Kind::NotATemplate, "「t.fr3」はハルニレのレポートテンプレートではありません。"},
        // Another program's report: XML, but not ours.
        {"<?xml version=\"1.0\"?><Report Version=\"4\"><Page Width=\"100\"/></Report>", Kind::NotATemplate,
         "「t.fr3」はハルニレのレポートテンプレートではありません。"},
        {"<harunire-report><page/></harunire-report>", Kind::Damaged,
         "レポートテンプレート「t.fr3」が壊れています（形式の版がありません）。"},
        {"<harunire-report version=\"2\"/>", Kind::NewerVersion,
         "レポートテンプレート「t.fr3」は新しい版のハルニレで作られています（形式 2）。\nこのハルニレでは使えません。"},
        {"<harunire-report version=\"1\">\n<text x=\"1\" y=\"2\"", Kind::Damaged, nullptr},
        {"<harunire-report version=\"1\">\n<page paper-width=\"wide\"/></harunire-report>", Kind::Damaged,
         "レポートテンプレート「t.fr3」が壊れています（2行目：paper-width の値が数ではありません）。"},
        {"<harunire-report version=\"1\">\n<circle/></harunire-report>", Kind::Damaged,
         "レポートテンプレート「t.fr3」が壊れています（2行目：知らない要素 <circle> があります）。"},
        {"<harunire-report version=\"1\"><text writing=\"diagonal\">x</text></harunire-report>", Kind::Damaged, nullptr},
        {"<harunire-report version=\"1\"><text><b>x</b></text></harunire-report>", Kind::Damaged, nullptr},
        {"<harunire-report version=\"1\"><data main-source=\"frxDBDataset9\"/></harunire-report>", Kind::Damaged, nullptr},
        {"<harunire-report version=\"1\"><text>[frxDBDataset1.\"Adress\"]</text></harunire-report>", Kind::UnknownField,
         "レポートテンプレート「t.fr3」の項目 [frxDBDataset1.\"Adress\"] はありません。"},
        {"<harunire-report version=\"1\"><text>[Sender.\"Nickname\"]</text></harunire-report>", Kind::UnknownField,
         "レポートテンプレート「t.fr3」の項目 [Sender.\"Nickname\"] はありません。"},
        {"<harunire-report version=\"1\"/><harunire-report version=\"1\"/>", Kind::Damaged, nullptr},
        // Characters XML has no place for, here a lone surrogate that the declared
        // encoding (UTF-7) lets through: a template holding one is written back
        // unreadable.
        {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><harunire-report version=\"1\"><text>+spnceo-</text></harunire-report>",
         Kind::Damaged, "レポートテンプレート「t.fr3」が壊れています（1行目：XML で使えない文字 U+DC7A があります）。"},
        {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><harunire-report version=\"1\"><text name=\"+2Ho-\">x</text></harunire-report>",
         Kind::Damaged, nullptr},
        // A sheet's heading has no place without a label sheet: the line of the <sheet> is named.
        {"<harunire-report version=\"1\">\n<sheet><line/></sheet>\n<text>x</text>\n</harunire-report>", Kind::Damaged,
         "レポートテンプレート「t.fr3」が壊れています（2行目：<sheet> はラベル用紙（<labels>）のテンプレートにだけ置けます）。"},
        {"<harunire-report version=\"1\"><labels cell-width=\"10\" cell-height=\"10\"/>\n<sheet><sheet/></sheet></harunire-report>",
         Kind::Damaged, "レポートテンプレート「t.fr3」が壊れています（2行目：知らない要素 <sheet> があります）。"},
        {"<harunire-report version=\"1\"><labels cell-width=\"10\" cell-height=\"10\"/>\n<text><sheet/></text></harunire-report>",
         Kind::Damaged, nullptr},
        {"<harunire-report version=\"1\"><labels cell-width=\"10\" cell-height=\"10\"/>\n<sheet><labels/></sheet></harunire-report>",
         Kind::Damaged, "レポートテンプレート「t.fr3」が壊れています（2行目：知らない要素 <labels> があります）。"},
        {"<harunire-report version=\"1\"><labels cell-width=\"10\" cell-height=\"10\"/>\n<sheet/><sheet/></harunire-report>",
         Kind::Damaged, "レポートテンプレート「t.fr3」が壊れています（2行目：<sheet> は一つだけです）。"},
        {"<harunire-report version=\"1\"><labels cell-width=\"10\" cell-height=\"10\"/><sheet><text>[Nenga.\"Seasons\"]</text></sheet></harunire-report>",
         Kind::UnknownField, "レポートテンプレート「t.fr3」の項目 [Nenga.\"Seasons\"] はありません。"},
    };
    for (const Case &c : cases) {
        // This constructor stops at the first zero byte, so a case in the table cannot contain
        // one.
        const QByteArray content(c.content);
        const TemplateReadResult read = parseTemplate(content, QStringLiteral("t.fr3"));
        EXPECT_FALSE(read.definition) << c.content;
        // Compared as int so that a failed check prints plain numbers.
        EXPECT_EQ(int(read.error.kind), int(c.kind)) << c.content;
        if (c.message)
            EXPECT_EQ(read.error.message, QString::fromUtf8(c.message)) << c.content;
        else
            EXPECT_FALSE(read.error.message.isEmpty());
    }
}

// The counterpart of the refused Nickname: these names have to pass the same check. Dropping or
// renaming one would turn templates that use it into unreadable ones.
TEST(TemplateFormat, TheSendersSixFieldsAreKnown)
{
    for (const char *field : {"Name", "JointNames", "PostalCode", "Address1", "Address2", "Phone"}) {
        const QByteArray content = "<harunire-report version=\"1\"><text>〒[Sender.\"" + QByteArray(field) +
                                   "\"]</text></harunire-report>";
        const TemplateReadResult read = parseTemplate(content, QStringLiteral("t.fr3"));
        EXPECT_TRUE(read.definition) << field << " " << read.error.message.toStdString();
    }
}

// Numbers that parse well can still be refused. Infinity and nan need care when the check is
// changed: nan compares false with everything, so a test for being below the minimum or above the
// maximum would let it through.
TEST(TemplateFormat, RefusesValuesOutsideSaneRangesNamingTheAttribute)
{
    const struct {
        const char *element;
        // The attribute that the message has to name, so that someone editing the file by hand can
        // find the value.
        const char *attribute;
    } cases[] = {
        {"<text size=\"0.5\">x</text>", "size"},
        {"<text size=\"501\">x</text>", "size"},
        {"<name-block size=\"0.5\"/>", "size"},
        {"<name-block size=\"2000\"/>", "size"},
        {"<text size=\"1e308\">x</text>", "size"},
        {"<text x=\"1e308\">x</text>", "x"},
        {"<text width=\"inf\">x</text>", "width"},
        {"<text height=\"nan\">x</text>", "height"},
        {"<text line-spacing=\"1e9\">x</text>", "line-spacing"},
        {"<text distribute-max-gap=\"1e300\">x</text>", "distribute-max-gap"},
        {"<postal-code x=\"1 2\" size=\"900\">x</postal-code>", "size"},
        {"<postal-code x=\"1 1e308\">x</postal-code>", "x"},
        {"<postal-code x=\"1 2\" width=\"-3\">x</postal-code>", "width"},
        {"<page paper-width=\"1001\"/>", "paper-width"},
        {"<page paper-height=\"1e308\"/>", "paper-height"},
        {"<page margin-left=\"-5000\"/>", "margin-left"},
        {"<labels columns=\"2\" cell-width=\"10\" cell-height=\"10\" pitch-x=\"0\"/>", "pitch-x"},
        {"<labels rows=\"2\" cell-width=\"10\" cell-height=\"10\" pitch-y=\"-4\"/>", "pitch-y"},
        {"<labels columns=\"100000\" cell-width=\"10\" cell-height=\"10\"/>", "columns"},
        {"<line x1=\"0\" y1=\"0\" x2=\"1e30\" y2=\"0\"/>", "x2"},
        {"<text x=\"2001\">x</text>", "x"},
        {"<line width=\"1e6\"/>", "width"},
        {"<rect line-width=\"-1\"/>", "line-width"},
        {"<labels cell-width=\"10\" cell-height=\"10\"/><sheet><text size=\"0.5\">x</text></sheet>", "size"},
        {"<labels cell-width=\"10\" cell-height=\"10\"/><sheet><line x1=\"1e30\"/></sheet>", "x1"},
    };
    for (const auto &c : cases) {
        const QByteArray content = QByteArray("<harunire-report version=\"1\">") + c.element + "</harunire-report>";
        const TemplateReadResult read = parseTemplate(content, QStringLiteral("t.fr3"));
        EXPECT_FALSE(read.definition) << c.element;
        EXPECT_EQ(int(read.error.kind), int(TemplateError::Kind::Damaged)) << c.element;
        EXPECT_TRUE(read.error.message.startsWith(QStringLiteral("レポートテンプレート「t.fr3」が壊れています")))
            << read.error.message.toStdString();
        // The full-width colon in front ties the match to the whole attribute name. Searching for
        // x alone would also succeed on a message about pitch-x.
        EXPECT_TRUE(read.error.message.contains(QStringLiteral("：%1 の値").arg(QLatin1StringView(c.attribute))))
            << c.element << ": " << read.error.message.toStdString();
    }
    // The edges themselves are fine.
    const QByteArray edges = "<harunire-report version=\"1\"><page paper-width=\"1000\" paper-height=\"1000\"/>"
                             "<text size=\"1\">a</text><text size=\"500\">b</text></harunire-report>";
    // The limits belong to the range: a size of 500 and a paper width of 1000 pass here, while 501
    // and 1001 are refused in the table.
    EXPECT_TRUE(parseTemplate(edges, QStringLiteral("t.fr3")).definition);
}

// A directory or a missing path is Unreadable, unlike a device or a pipe, which is refused as
// NotATemplate. The wording comes from the system, so it is only checked for being there.
TEST(TemplateFormat, AnUnreadableFileGivesTheSystemsText)
{
    QTemporaryDir dir;
    // A directory in place of the file cannot be read.
    const TemplateReadResult read = readTemplateFile(dir.path());
    EXPECT_FALSE(read.definition);
    EXPECT_EQ(int(read.error.kind), int(TemplateError::Kind::Unreadable));
    EXPECT_FALSE(read.error.message.isEmpty());
    const TemplateReadResult missing = readTemplateFile(dir.filePath(QStringLiteral("none.fr3")));
    EXPECT_EQ(int(missing.error.kind), int(TemplateError::Kind::Unreadable));
}

// What a shipped template must contain is derived from its file name, so a new one has to follow
// the naming or get a case of its own here.
TEST(TemplateFormat, TheShippedTemplatesAreValid)
{
    for (const QString &name : fixedTemplateNames()) {
        const QByteArray content = shippedTemplate(name);
        ASSERT_FALSE(content.isEmpty()) << name.toStdString();
        const TemplateReadResult read = parseTemplate(content, name);
        ASSERT_TRUE(read.definition) << read.error.message.toStdString();
        const ReportDefinition &def = *read.definition;
        // The list steps through the shown records as lines of a one-column sheet.
        const bool list = name == QStringLiteral("nenga_list.fr3");
        // These templates run through all shown records and need the source for them, and their
        // preview opens maximized; the others print the current record.
        const bool all = name.endsWith(QStringLiteral("_all.fr3")) || name.startsWith(QStringLiteral("label")) || list;
        EXPECT_EQ(def.mainDataSource, all ? QStringLiteral("frxDBDatasetAll") : QStringLiteral("frxDBDataset1"));
        EXPECT_EQ(def.preview.maximized, all);
        EXPECT_EQ(def.labels.has_value(), name.startsWith(QStringLiteral("label")) || list);
        EXPECT_EQ(printsCards(def), !list) << name.toStdString();
        // Only the list has a heading on its sheets.
        EXPECT_EQ(def.sheetObjects.empty(), !list) << name.toStdString();
        if (list) {
            // The heading and every line lie on the A4 sheet, clear of its edges
            // by a comfortable margin, and the heading above the first line.
            const QRectF paper(QPointF(), def.page.size());
            // For A4, 210 by 297 mm, this leaves 10 to 200 across and 10 to 287 down.
            const QRectF inside = paper.adjusted(10, 10, -10, -10);
            // A rule has no height: QRectF::contains would refuse it.
            const auto within = [&inside](const QRectF &r) {
                return r.left() >= inside.left() && r.right() <= inside.right() && r.top() >= inside.top()
                       && r.bottom() <= inside.bottom();
            };
            const LabelSheet &sheet = *def.labels;
            // Cells count from 0. The first and the last are opposite corners of the grid, so the
            // rectangle around both covers every cell between them.
            EXPECT_TRUE(within(sheet.cellRect(0).united(sheet.cellRect(sheet.cellsPerSheet() - 1))));
            for (const ReportObject &o : def.sheetObjects) {
                EXPECT_TRUE(within(objectBounds(o))) << objectName(o).toStdString();
                // The heading may touch the first cell but not reach into it, or it would print
                // over the first record.
                EXPECT_LE(objectBounds(o).bottom(), sheet.firstCell.y()) << objectName(o).toStdString();
            }
            // The marks' columns are readable at arm's length.
            for (const ReportObject &o : def.objects) {
                // Only text boxes are held to the minimum size; other kinds of objects are passed
                // over.
                if (const auto *t = std::get_if<TextBox>(&o)) {
                    EXPECT_GE(t->style.pointSize, 9) << t->name.toStdString();
                }
            }
        }
    }
}

// An element the format does not know is damage at any depth, also inside
// elements whose content used to be skipped; a deep nest is refused at its
// first element, without walking it.
TEST(TemplateFormat, RefusesUnknownElementsAtAnyDepth)
{
    // Each entry is a place where a child element is put in for %1. They include the middle of a
    // name block, between two of its known children, and the inside of objects on a sheet.
    const char *const inside[] = {
        "<page paper-width=\"100\" paper-height=\"148\">%1</page>",
        "<data main-source=\"frxDBDataset1\">%1</data>",
        "<labels cell-width=\"10\" cell-height=\"10\">%1</labels>",
        "<preview zoom=\"100\">%1</preview>",
        "<picture file=\"logo.png\">%1</picture>",
        "<line>%1</line>",
        "<rect>%1</rect>",
        "<text>%1</text>",
        "<postal-code x=\"1 2\">%1</postal-code>",
        "<name-block>%1</name-block>",
        "<name-block><name>[frxDBDataset1.\"Simei\"]%1</name></name-block>",
        "<name-block><honorific>様</honorific>%1<honorific>殿</honorific></name-block>",
        "<labels cell-width=\"10\" cell-height=\"10\"/><sheet>%1</sheet>",
        "<labels cell-width=\"10\" cell-height=\"10\"/><sheet><text>%1</text></sheet>",
        "<labels cell-width=\"10\" cell-height=\"10\"/><sheet><line>%1</line></sheet>",
    };
    for (const char *element : inside) {
        SCOPED_TRACE(element);
        // A plain unknown element, a nested one behind a comment, and page, which is known at the
        // top level but has no place inside another element.
        for (const QString &child : {QStringLiteral("<b/>"), QStringLiteral("<!-- note --><b><c><d/></c></b>"),
                                     QStringLiteral("<page/>")}) {
            const QByteArray content = "<harunire-report version=\"1\">\n" +
                                       QString::fromUtf8(element).arg(child).toUtf8() + "</harunire-report>";
            const TemplateReadResult read = parseTemplate(content, QStringLiteral("t.fr3"));
            EXPECT_FALSE(read.definition) << content.toStdString();
            EXPECT_EQ(int(read.error.kind), int(TemplateError::Kind::Damaged));
            EXPECT_TRUE(read.error.message.startsWith(QStringLiteral("レポートテンプレート「t.fr3」が壊れています（2行目：")))
                << read.error.message.toStdString();
        }
    }
    // Comments and blanks inside an element are no elements.
    EXPECT_TRUE(parseTemplate("<harunire-report version=\"1\"><page>\n <!-- A4 --> </page><line/></harunire-report>",
                              QStringLiteral("t.fr3"))
                    .definition);

    // Each level takes 7 bytes, 3 to open and 4 to close, so this is about 3.5 million bytes. That
    // keeps it under the size limit, and the refusal has to come from the unknown element. A
    // reader that called itself for each level could run out of stack here.
    const int depth = 500000;
    const QByteArray nest = "<harunire-report version=\"1\"><page>" + QByteArray("<a>").repeated(depth) +
                            QByteArray("</a>").repeated(depth) + "</page></harunire-report>";
    ASSERT_LT(nest.size(), kMaxTemplateBytes);
    const TemplateReadResult deep = parseTemplate(nest, QStringLiteral("t.fr3"));
    EXPECT_FALSE(deep.definition);
    EXPECT_EQ(deep.error.message, QStringLiteral("レポートテンプレート「t.fr3」が壊れています（1行目：知らない要素 <a> があります）。"));
}

// A file over the size limit is refused before it is parsed, and only a
// regular file is read: a device or a pipe is no template, and nothing waits.
TEST(TemplateFormat, RefusesLargeFilesAndWhatIsNoFile)
{
    const QByteArray good = shippedTemplate(QStringLiteral("hagaki_tate_jitaku.fr3"));
    // The padding is a well-formed comment, so nothing but the size can be the reason for the
    // refusal.
    const QByteArray padded = good + QByteArray("<!--") + QByteArray(kMaxTemplateBytes, ' ') + QByteArray("-->");
    const QString tooLarge = QStringLiteral("レポートテンプレート「t.fr3」が壊れています（4 MB より大きいファイルです）。");
    const TemplateReadResult parsed = parseTemplate(padded, QStringLiteral("t.fr3"));
    EXPECT_FALSE(parsed.definition);
    EXPECT_EQ(int(parsed.error.kind), int(TemplateError::Kind::Damaged));
    EXPECT_EQ(parsed.error.message, tooLarge);

    QTemporaryDir dir;
    // Named like the template parsed from memory, so that both refusals can be compared with one
    // text; the message shows the file's name without its folder.
    const QString big = dir.filePath(QStringLiteral("t.fr3"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(good);
        // One byte more than allowed, the smallest size that has to be refused.
        ASSERT_TRUE(file.resize(kMaxTemplateBytes + 1));
    }
    const TemplateReadResult read = readTemplateFile(big);
    EXPECT_FALSE(read.definition);
    EXPECT_EQ(read.error.message, tooLarge);
    // Just within the limit it is read (trailing blanks are no damage).
    {
        // Opening for writing empties the file first, so nothing of the oversized one remains. The
        // block closes the file before it is read.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The blanks fill the file up to exactly the limit, which is still accepted.
        file.write(good + QByteArray(kMaxTemplateBytes - good.size(), ' '));
    }
    EXPECT_TRUE(readTemplateFile(big).definition);

    const QString pipe = dir.filePath(QStringLiteral("pipe.fr3"));
    // Nobody writes to this pipe, so an ordinary open for reading would wait without end and hang
    // the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The device never reaches an end of file, so reading it whole would not finish either. Both
    // have to be recognised by their type before any content is read.
    for (const QString &path : {QStringLiteral("/dev/zero"), pipe}) {
        const TemplateReadResult device = readTemplateFile(path);
        EXPECT_FALSE(device.definition);
        EXPECT_EQ(int(device.error.kind), int(TemplateError::Kind::NotATemplate)) << path.toStdString();
    }
}

// The example of docs/report-templates.md is a template the format takes.
TEST(TemplateFormat, TheDocumentedExampleLoads)
{
    QFile doc(QStringLiteral(HARUNIRE_SOURCE_DIR "/docs/report-templates.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray text = doc.readAll();
    // Takes the first xml block of the document, so the full example has to stay ahead of any
    // other such block.
    const qsizetype begin = text.indexOf("```xml\n");
    ASSERT_GE(begin, 0);
    const qsizetype end = text.indexOf("```", begin + 7);
    // The opening fence with its line break is 7 bytes long. With the fence at 100 and the closing
    // one at 400, the example starts at 107 and is 293 bytes long.
    const TemplateReadResult read = parseTemplate(text.mid(begin + 7, end - begin - 7), QStringLiteral("example.fr3"));
    ASSERT_TRUE(read.definition) << read.error.message.toStdString();
    // This count belongs to the example in the document; adding an object there means changing it
    // here.
    EXPECT_EQ(read.definition->objects.size(), 4u);
    EXPECT_EQ(read.definition->mainDataSource, QStringLiteral("frxDBDataset1"));
}

TEST(PrinterOffsetSetting, KeptPerPrinterAndReadSafely)
{
    // Declared first, so it is destroyed only after the settings objects that follow.
    TestProfile profile;
    {
        // Written through one settings object and read through another, so the values have to
        // outlive the object that saved them.
        store::AppSettings settings;
        PrinterOffset{1.5, -0.5}.save(settings, QStringLiteral("Canon_TS8330"));
        // Plants values under the keys that load reads for a printer called Broken, one that is no
        // number and one far out of range.
        settings.writeString(QStringLiteral("PrinterOffset"), QStringLiteral("Broken.Right"), QStringLiteral("abc"));
        settings.writeString(QStringLiteral("PrinterOffset"), QStringLiteral("Broken.Down"), QStringLiteral("999"));
    }
    const store::AppSettings settings;
    EXPECT_EQ(PrinterOffset::load(settings, QStringLiteral("Canon_TS8330")), (PrinterOffset{1.5, -0.5}));
    EXPECT_EQ(PrinterOffset::load(settings, QStringLiteral("Other")), (PrinterOffset{0, 0}));
    // Text that is no number counts as 0, and 999 is cut to the largest offset allowed; a damaged
    // setting neither fails nor moves the print further than that.
    EXPECT_EQ(PrinterOffset::load(settings, QStringLiteral("Broken")), (PrinterOffset{0, kMaxPrinterOffsetMm}));
}

// The function is told whether the file exists and is not left to look, so these paths need not be
// present on the disk.
TEST(TemplateFileName, ANewNameWithoutAnExtensionGetsTheTemplates)
{
    struct Case {
        const char *typed;
        bool exists;
        const char *expected;
    } cases[] = {
        {"/docs/mine", false, "/docs/mine.fr3"},
        {"/docs/mine.fr3", false, "/docs/mine.fr3"},
        {"/docs/mine.", false, "/docs/mine.fr3"},          // the dot is not doubled
        {"/docs/mine", true, "/docs/mine"},                // an existing file is what was chosen
        {"/docs/mine.xml", false, "/docs/mine.xml"},       // an extension of its own is kept
        {"/docs/v1.2/mine", false, "/docs/v1.2/mine.fr3"}, // a dot in a folder is no extension
        {"年賀状", false, "年賀状.fr3"},
        {"", false, ""},                                   // cancelled
    };
    // The names go through UTF-8 because one of them is Japanese.
    for (const Case &c : cases)
        EXPECT_EQ(templateFileName(QString::fromUtf8(c.typed), c.exists), QString::fromUtf8(c.expected)) << c.typed;
    EXPECT_EQ(templateFileFilters(), (QStringList{QStringLiteral("レポートファイル (*.fr3)"), QStringLiteral("すべてのファイル (*)")}));
}
