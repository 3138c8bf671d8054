#include "appsettings.h"
#include "builtinreports.h"
#include "printeroffset.h"
#include "qtprinters.h"
#include "templateformat.h"
#include "templateinstall.h"
#include "testenvironment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

namespace {

ReportDefinition everyKindOfObject()
{
    ReportDefinition def;
    def.page = PageSetup{100, 148, Orientation::Landscape, Margins{1.5, 2, 3, 4.25}};
    def.mainDataSource = QStringLiteral("frxDBDatasetAll");
    def.labels = LabelSheet{2, 6, QPointF(18.6, 21.6), QSizeF(89, 42.3), QSizeF(83.8, 42.3)};
    def.preview = PreviewSettings{true, 75};
    TextStyle style;
    style.fontFamily = QStringLiteral("IPAex明朝");
    style.pointSize = 12.5;
    style.bold = true;
    style.color = QColor(0x12, 0x34, 0x56);
    style.halign = HAlign::Right;
    style.valign = VAlign::Bottom;
    style.writing = Writing::Vertical;
    style.shrinkToFit = true;
    style.distributeMaxGap = 0.5;
    style.lineSpacing = 1.5;
    style.verticalConversion = true;
    def.objects.push_back(TextBox{QStringLiteral("Jusho1"), QRectF(80, 26, 8, 92),
                                  QStringLiteral("<&> \"引用\"\n二行目 [frxDBDatasetAll.\"Jusho1\"]"), style});
    PostalCodeBoxes postal;
    postal.name = QStringLiteral("Yubin");
    postal.boxLefts = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
    postal.top = 12;
    postal.drawFrames = true;
    def.objects.push_back(postal);
    def.objects.push_back(Picture{QStringLiteral("Photo"), QRectF(1, 2, 30, 20),
                                  QStringLiteral("[frxDBDatasetGazou.\"Gazou\"]"), QString(), false, {}});
    def.objects.push_back(Picture{QStringLiteral("Logo"), QRectF(1, 2, 3, 4), QString(), QStringLiteral("logo.png"), true, {}});
    def.objects.push_back(Line{QStringLiteral("Rule"), QPointF(0, 1), QPointF(100, 1.5), 0.3, Qt::red});
    def.objects.push_back(Rectangle{QStringLiteral("Box"), QRectF(5, 5, 10, 10), 0.1, Qt::blue, QColor(255, 255, 0, 128)});
    return def;
}

} // namespace

TEST(TemplateFormat, WritesAndReadsBackEveryProperty)
{
    for (const ReportDefinition &def : {everyKindOfObject(), builtInCurrentRecordReport(), builtInShownRecordsReport()}) {
        const TemplateReadResult read = parseTemplate(writeTemplate(def), QStringLiteral("x.fr3"));
        ASSERT_TRUE(read.definition) << read.error.message.toStdString();
        EXPECT_TRUE(*read.definition == def);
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
    EXPECT_FALSE(saveTemplateFile(dir.filePath(QStringLiteral("missing/a.fr3")), everyKindOfObject(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TemplateFormat, RefusesWhatIsNoTemplateOrIsDamaged)
{
    using Kind = TemplateError::Kind;
    struct Case {
        const char *content;
        Kind kind;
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
        {"<harunire-report version=\"1\"/><harunire-report version=\"1\"/>", Kind::Damaged, nullptr},
        // Characters XML has no place for, here a lone surrogate that the declared
        // encoding (UTF-7) lets through: a template holding one is written back
        // unreadable.
        {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><harunire-report version=\"1\"><text>+spnceo-</text></harunire-report>",
         Kind::Damaged, "レポートテンプレート「t.fr3」が壊れています（1行目：XML で使えない文字 U+DC7A があります）。"},
        {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><harunire-report version=\"1\"><text name=\"+2Ho-\">x</text></harunire-report>",
         Kind::Damaged, nullptr},
    };
    for (const Case &c : cases) {
        const QByteArray content(c.content);
        const TemplateReadResult read = parseTemplate(content, QStringLiteral("t.fr3"));
        EXPECT_FALSE(read.definition) << c.content;
        EXPECT_EQ(int(read.error.kind), int(c.kind)) << c.content;
        if (c.message)
            EXPECT_EQ(read.error.message, QString::fromUtf8(c.message)) << c.content;
        else
            EXPECT_FALSE(read.error.message.isEmpty());
    }
}

TEST(TemplateFormat, RefusesValuesOutsideSaneRangesNamingTheAttribute)
{
    const struct {
        const char *element;
        const char *attribute;
    } cases[] = {
        {"<text size=\"0.5\">x</text>", "size"},
        {"<text size=\"501\">x</text>", "size"},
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
    };
    for (const auto &c : cases) {
        const QByteArray content = QByteArray("<harunire-report version=\"1\">") + c.element + "</harunire-report>";
        const TemplateReadResult read = parseTemplate(content, QStringLiteral("t.fr3"));
        EXPECT_FALSE(read.definition) << c.element;
        EXPECT_EQ(int(read.error.kind), int(TemplateError::Kind::Damaged)) << c.element;
        EXPECT_TRUE(read.error.message.startsWith(QStringLiteral("レポートテンプレート「t.fr3」が壊れています")))
            << read.error.message.toStdString();
        EXPECT_TRUE(read.error.message.contains(QStringLiteral("：%1 の値").arg(QLatin1StringView(c.attribute))))
            << c.element << ": " << read.error.message.toStdString();
    }
    // The edges themselves are fine.
    const QByteArray edges = "<harunire-report version=\"1\"><page paper-width=\"1000\" paper-height=\"1000\"/>"
                             "<text size=\"1\">a</text><text size=\"500\">b</text></harunire-report>";
    EXPECT_TRUE(parseTemplate(edges, QStringLiteral("t.fr3")).definition);
}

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

TEST(TemplateFormat, TheShippedTemplatesAreValid)
{
    for (const QString &name : fixedTemplateNames()) {
        const QByteArray content = shippedTemplate(name);
        ASSERT_FALSE(content.isEmpty()) << name.toStdString();
        const TemplateReadResult read = parseTemplate(content, name);
        ASSERT_TRUE(read.definition) << read.error.message.toStdString();
        const ReportDefinition &def = *read.definition;
        const bool all = name.endsWith(QStringLiteral("_all.fr3")) || name.startsWith(QStringLiteral("label"));
        EXPECT_EQ(def.mainDataSource, all ? QStringLiteral("frxDBDatasetAll") : QStringLiteral("frxDBDataset1"));
        EXPECT_EQ(def.preview.maximized, all);
        EXPECT_EQ(def.labels.has_value(), name.startsWith(QStringLiteral("label")));
    }
}

TEST(PrinterOffsetSetting, KeptPerPrinterAndReadSafely)
{
    TestProfile profile;
    {
        store::AppSettings settings;
        PrinterOffset{1.5, -0.5}.save(settings, QStringLiteral("Canon_TS8330"));
        settings.writeString(QStringLiteral("PrinterOffset"), QStringLiteral("Broken.Right"), QStringLiteral("abc"));
        settings.writeString(QStringLiteral("PrinterOffset"), QStringLiteral("Broken.Down"), QStringLiteral("999"));
    }
    const store::AppSettings settings;
    EXPECT_EQ(PrinterOffset::load(settings, QStringLiteral("Canon_TS8330")), (PrinterOffset{1.5, -0.5}));
    EXPECT_EQ(PrinterOffset::load(settings, QStringLiteral("Other")), (PrinterOffset{0, 0}));
    EXPECT_EQ(PrinterOffset::load(settings, QStringLiteral("Broken")), (PrinterOffset{0, kMaxPrinterOffsetMm}));
}
