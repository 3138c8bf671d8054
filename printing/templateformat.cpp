/*
 * Turns template XML into a ReportDefinition and back. Reading runs from readTemplateFile through
 * parseTemplate to readRoot, which hands object elements to Element<Kind>::read; ElementReader
 * checks the attributes. Faults in the body are thrown as Damage and caught in parseTemplate, so
 * callers get a TemplateError instead of an exception. writeTemplate shares the tags and word
 * tables with the reader, but attribute names and defaults stand on both sides and have to be
 * changed together.
 */
#include "templateformat.h"

#include "fieldexpression.h"
#include "overloaded.h"
#include "reportfields.h"
#include "store/limitedfile.h"
#include "store/tablelayout.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace printing {

namespace {

// Bounds of what a template may hold (the designer's own, and a little more):
// no paper is over a metre, no position two metres off, and a font smaller
// than a point or larger than 500 points is a mistake.
constexpr double kMaxLength = 2000;
constexpr double kMaxPaper = 1000;
constexpr double kMinPointSize = 1;
constexpr double kMaxPointSize = 500;
// At most 100 by 100 labels, so columns times rows stays at 10,000 or below.
constexpr int kMaxLabelsPerSide = 100;

// A template error raised while reading; the line is added where known.
struct Damage {
    // The bare reason; parseTemplate wraps it with the template's name and the line.
    QString what;
    // Where the reader no longer stands on the fault: the line it was seen at.
    std::optional<qint64> line = std::nullopt;
};

// The text as read, when XML has a place for every character of it. A
// declared encoding may let through what XML forbids (a lone surrogate, most
// control characters), and a template holding such a character would be
// written back unreadable.
QString allowedText(QString text)
{
    // The loop walks UTF-16 units. A proper pair such as D83D DE00 is stepped over as one
    // character, while D83D on its own reaches the check below and is refused.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode());
        if (pair) {
            ++i;
            continue;
        }
        const bool allowed = c == u'\t' || c == u'\n' || c == u'\r'
                             || (c >= 0x20 && !QChar::isSurrogate(c) && c != 0xfffe && c != 0xffff);
        // The code is padded to four digits, so the control character 1 is shown as U+0001.
        if (!allowed)
            throw Damage{QStringLiteral("XML で使えない文字 U+%1 があります")
                             .arg(QString::number(int(c), 16).toUpper().rightJustified(4, u'0'))};
    }
    return text;
}

// Typed access to one start element's attributes. A missing attribute gives the fallback, which is
// not checked against the range; one that is present must be valid or Damage is thrown. The
// callers take what they need from it before they move the XML reader on.
class ElementReader {
public:
    explicit ElementReader(const QXmlStreamReader &xml) : m_attributes(xml.attributes()) {}

    bool has(const char *name) const { return m_attributes.hasAttribute(QLatin1StringView(name)); }
    // An attribute that is present but empty gives an empty text, not the fallback.
    QString text(const char *name, const QString &fallback = QString()) const
    {
        return has(name) ? allowedText(m_attributes.value(QLatin1StringView(name)).toString()) : fallback;
    }
    // A number within [minimum, maximum]; by default any sane length.
    double number(const char *name, double fallback, double minimum = -kMaxLength, double maximum = kMaxLength) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double value = m_attributes.value(QLatin1StringView(name)).toDouble(&ok);
        // Qt's conversion accepts "inf" and "nan" as numbers, hence the extra check. A NaN would
        // also slip through the range comparison below, as it is neither smaller nor larger than a
        // bound.
        if (!ok || !std::isfinite(value))
            throw Damage{QStringLiteral("%1 の値が数ではありません").arg(QLatin1StringView(name))};
        if (value < minimum || value > maximum)
            throw outOfRange(name, m_attributes.value(QLatin1StringView(name)).toString(), minimum, maximum);
        return value;
    }
    // A number too big for an int fails the conversion and gets the general message, as does one
    // below the minimum. A number above the maximum gets the message that names the range.
    int integer(const char *name, int fallback, int minimum, int maximum = std::numeric_limits<int>::max()) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const int value = m_attributes.value(QLatin1StringView(name)).toInt(&ok);
        if (!ok || value < minimum)
            throw Damage{QStringLiteral("%1 の値が正しくありません").arg(QLatin1StringView(name))};
        if (value > maximum)
            throw outOfRange(name, QString::number(value), minimum, maximum);
        return value;
    }
    // Static, so that readBoxLefts can use it for a single number of its list. The value is cut to
    // 20 characters to keep the message short.
    static Damage outOfRange(const char *name, const QString &value, double minimum, double maximum)
    {
        return Damage{QStringLiteral("%1 の値 %2 は %3 から %4 までにします")
                          .arg(QLatin1StringView(name), allowedText(value).left(20), QString::number(minimum),
                               QString::number(maximum))};
    }
    // The two words are matched exactly: "1" or "TRUE" is an error, not a guess.
    bool boolean(const char *name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        const QString value = text(name);
        if (value == u"true")
            return true;
        if (value == u"false")
            return false;
        throw Damage{QStringLiteral("%1 は true か false です").arg(QLatin1StringView(name))};
    }
    QColor color(const char *name, const QColor &fallback) const
    {
        if (!has(name))
            return fallback;
        const QString value = text(name);
        if (value == u"none")
            return Qt::transparent;
        const QColor parsed = QColor::fromString(value);
        // QColor also knows names such as "red"; the test for # keeps the format to the
        // hexadecimal forms, which are what colorText writes besides "none".
        if (!parsed.isValid() || !value.startsWith(u'#'))
            throw Damage{QStringLiteral("%1 の色が正しくありません").arg(QLatin1StringView(name))};
        return parsed;
    }
    template <typename Enum, size_t N>
    Enum choice(const char *name, Enum fallback, const std::pair<const char *, Enum> (&choices)[N]) const
    {
        if (!has(name))
            return fallback;
        const QString value = text(name);
        for (const auto &[word, e] : choices) {
            if (value == QLatin1StringView(word))
                return e;
        }
        // Both texts go into one arg call, so a value that itself holds "%1" is shown as it
        // stands.
        throw Damage{QStringLiteral("%1 の値「%2」は使えません").arg(QLatin1StringView(name), value)};
    }
    QRectF rect() const
    {
        // The position may be negative, which lets an object start outside its area. Width and
        // height have a minimum of 0, and a missing attribute counts as 0.
        const QRectF r(number("x", 0), number("y", 0), number("width", 0, 0), number("height", 0, 0));
        if (r.width() < 0 || r.height() < 0)
            throw Damage{QStringLiteral("幅と高さは0以上です")};
        return r;
    }

private:
    QXmlStreamAttributes m_attributes;
};

// The words in these tables are part of the file format and are used for reading and writing
// alike. Renaming one makes templates that hold the old word unreadable; a new enum value needs
// its word here.
const std::pair<const char *, Orientation> kOrientations[] = {{"portrait", Orientation::Portrait},
                                                              {"landscape", Orientation::Landscape}};
const std::pair<const char *, HAlign> kHAligns[] = {
    {"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}};
const std::pair<const char *, VAlign> kVAligns[] = {
    {"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}};
const std::pair<const char *, Writing> kWritings[] = {{"horizontal", Writing::Horizontal},
                                                      {"vertical", Writing::Vertical}};

template <typename Enum, size_t N>
QString wordOf(Enum value, const std::pair<const char *, Enum> (&choices)[N])
{
    // A value missing from its table gives an empty word, which choice would refuse when the file
    // is read back.
    for (const auto &[word, e] : choices) {
        if (e == value)
            return QLatin1StringView(word);
    }
    return QString();
}

QString numberText(double value)
{
    // Hundredths of a millimetre are finer than any printer feeds paper.
    QString text = QString::number(value, 'f', 2);
    // With two decimals there is a point in the text, so the trimming stops there and cannot eat
    // zeros before it: "12.50" becomes "12.5", and "100.00" becomes "100." and then "100".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A small negative such as -0.001 is rounded to "-0.00" and trimmed to "-0".
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString colorText(const QColor &color)
{
    // A fully transparent colour loses its red, green and blue here and reads back as
    // Qt::transparent. A half-transparent red keeps its alpha in front, as in #80ff0000, the order
    // QColor expects when reading.
    if (color.alpha() == 0)
        return QStringLiteral("none");
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Text boxes, name blocks and postal-code rows carry their font in the same
// four attributes, read and written in one place.
template <typename T>
concept HasFont = requires(T &t) {
    { t.fontFamily } -> std::same_as<QString &>;
    { t.pointSize } -> std::same_as<double &>;
    { t.bold } -> std::same_as<bool &>;
    { t.color } -> std::same_as<QColor &>;
};

// Attributes left out keep the font the object already has.
template <HasFont Font>
void readFont(const ElementReader &e, Font &f)
{
    f.fontFamily = e.text("font", f.fontFamily);
    // The fallback comes from the object, so an element without a size is read as 10 points for a
    // text box, 16 for a postal code and 28 for a name block.
    f.pointSize = e.number("size", f.pointSize, kMinPointSize, kMaxPointSize);
    f.bold = e.boolean("bold", f.bold);
    f.color = e.color("color", f.color);
}

TextStyle readTextStyle(const ElementReader &e)
{
    // Starts from the model's defaults, and attributes that are left out keep them. writeStyle
    // relies on this when it skips values that equal the default.
    TextStyle s;
    readFont(e, s);
    s.halign = e.choice("halign", s.halign, kHAligns);
    s.valign = e.choice("valign", s.valign, kVAligns);
    s.writing = e.choice("writing", s.writing, kWritings);
    s.shrinkToFit = e.boolean("shrink", s.shrinkToFit);
    // A negative gap is taken as 0, which means no spreading, while one above 100 em is an error.
    s.distributeMaxGap = std::max(0.0, e.number("distribute-max-gap", s.distributeMaxGap, -kMaxLength, 100));
    s.lineSpacing = e.number("line-spacing", s.lineSpacing, -kMaxLength, 10);
    // The low bound in the call above lets negative values reach this test, so 0 and -1 get the
    // same clear message.
    if (s.lineSpacing <= 0)
        throw Damage{QStringLiteral("line-spacing は0より大きくします")};
    s.verticalConversion = e.boolean("vertical-conversion", s.verticalConversion);
    s.chomeInTensForm = e.boolean("chome-tens", s.chomeInTensForm);
    s.sizeGroup = e.text("size-group");
    s.blankWhenFieldsEmpty = e.boolean("blank-when-empty", s.blankWhenFieldsEmpty);
    return s;
}

// Reads the left edges from one attribute, separated by spaces: "44 51 58" gives three boxes. The
// numbers are checked one by one because ElementReader::number takes a single value. At least one
// box is required.
std::vector<double> readBoxLefts(const ElementReader &e)
{
    std::vector<double> lefts;
    const QStringList words = e.text("x").split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            throw Damage{QStringLiteral("x の値が数ではありません")};
        if (std::abs(value) > kMaxLength)
            throw ElementReader::outOfRange("x", word, -kMaxLength, kMaxLength);
        lefts.push_back(value);
    }
    if (lefts.empty())
        throw Damage{QStringLiteral("郵便番号の枠の位置 x がありません")};
    return lefts;
}

QString unknownElement(QStringView tag)
{
    return QStringLiteral("知らない要素 <%1> があります").arg(tag);
}

// Reads to the end of the element the reader stands on, which holds no
// elements: a file is refused for an element it does not know at any depth,
// rather than have it skipped, however deep it is nested.
void endOfEmptyElement(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::EndElement:
        // Broken XML ends the loop without a throw. The error stays in the reader, where
        // parseTemplate looks for it once readRoot has returned.
        case QXmlStreamReader::Invalid:
            return;
        case QXmlStreamReader::StartElement:
            throw Damage{unknownElement(xml.name())};
        default:
            break;
        }
    }
}

// Each kind of object is one element: its tag and how it is read. A kind
// without its element does not compile, neither here nor in the writer.
template <typename Kind>
struct Element;

template <>
struct Element<TextBox> {
    static constexpr const char *tag = "text";
    static TextBox read(QXmlStreamReader &xml, const ElementReader &e, const QString &name)
    {
        // Braces evaluate from left to right, so name, rectangle and style are read while the
        // reader still stands on the start tag. The text follows in its own statement because
        // reading it moves the reader to the end tag.
        TextBox box{name, e.rect(), QString(), readTextStyle(e)};
        // A child element inside the text sets the reader's own error instead of throwing Damage;
        // the check after readRoot turns it into one.
        box.text = allowedText(xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        return box;
    }
};

template <>
struct Element<PostalCodeBoxes> {
    static constexpr const char *tag = "postal-code";
    static PostalCodeBoxes read(QXmlStreamReader &xml, const ElementReader &e, const QString &name)
    {
        PostalCodeBoxes p;
        p.name = name;
        // Here x is the list of left edges, and width and height measure one box, not the row.
        p.boxLefts = readBoxLefts(e);
        p.top = e.number("y", 0);
        p.boxSize = QSizeF(e.number("width", p.boxSize.width(), 0), e.number("height", p.boxSize.height(), 0));
        readFont(e, p);
        p.drawFrames = e.boolean("frame", p.drawFrames);
        p.frameColor = e.color("frame-color", p.frameColor);
        p.frameWidth = e.number("frame-width", p.frameWidth, 0, 100);
        // Replaces the default postal code expression even when the element is empty, so a row
        // saved without text stays without text.
        p.text = allowedText(xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        return p;
    }
};

template <>
struct Element<NameBlock> {
    static constexpr const char *tag = "name-block";
    static NameBlock read(QXmlStreamReader &xml, const ElementReader &e, const QString &name)
    {
        NameBlock n;
        n.name = name;
        n.rect = e.rect();
        readFont(e, n);
        n.writing = e.choice("writing", n.writing, kWritings);
        n.verticalConversion = e.boolean("vertical-conversion", n.verticalConversion);
        // The model's defaults must go first: the writer leaves out empty texts, and a name block
        // saved without an honorific would otherwise come back with the default one.
        n.nameText.clear();
        n.honorific.clear();
        // The four texts are child elements, each at most once.
        const std::pair<const char *, QString *> parts[] = {
            {"name", &n.nameText}, {"honorific", &n.honorific}, {"joint", &n.jointNames}, {"joint-honorific", &n.jointHonorific}};
        // One flag for each entry of parts, by the same index; both have to grow if a fifth text
        // is added.
        bool seen[4] = {};
        // Ends at the block's own end tag, or at an XML error that parseTemplate reports later.
        while (xml.readNextStartElement()) {
            int found = -1;
            for (int i = 0; i < 4; ++i) {
                if (xml.name() == QLatin1StringView(parts[i].first))
                    found = i;
            }
            // A second <name> is refused like an unknown tag, rather than have it silently replace
            // the first.
            if (found < 0 || seen[found])
                throw Damage{QStringLiteral("<name-block> の中に使えない要素 <%1> があります").arg(xml.name())};
            seen[found] = true;
            *parts[found].second = allowedText(xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        }
        return n;
    }
};

template <>
struct Element<Picture> {
    static constexpr const char *tag = "picture";
    static Picture read(QXmlStreamReader &xml, const ElementReader &e, const QString &name)
    {
        // The last member, the encoded image, stays empty here; preparation fills it in.
        Picture picture{name, e.rect(), e.text("field"), e.text("file"), e.boolean("keep-aspect", true), {}};
        endOfEmptyElement(xml);
        return picture;
    }
};

template <>
struct Element<Line> {
    static constexpr const char *tag = "line";
    static Line read(QXmlStreamReader &xml, const ElementReader &e, const QString &name)
    {
        // The fallbacks for width and colour repeat the defaults of the Line struct; the two
        // places should stay equal.
        Line line{name, QPointF(e.number("x1", 0), e.number("y1", 0)), QPointF(e.number("x2", 0), e.number("y2", 0)),
                  e.number("width", 0.2, 0, 100), e.color("color", Qt::black)};
        endOfEmptyElement(xml);
        return line;
    }
};

template <>
struct Element<Rectangle> {
    static constexpr const char *tag = "rect";
    static Rectangle read(QXmlStreamReader &xml, const ElementReader &e, const QString &name)
    {
        Rectangle rect{name, e.rect(), e.number("line-width", 0.2, 0, 100), e.color("color", Qt::black),
                       e.color("fill", Qt::transparent)};
        endOfEmptyElement(xml);
        return rect;
    }
};

// The object of whichever kind has the tag, or nothing.
template <size_t... Kind>
std::optional<ReportObject> readKnownObject(QXmlStreamReader &xml, const ElementReader &e, const QString &name,
                                            std::index_sequence<Kind...>)
{
    // Copied, because Element::read moves the reader on and xml.name() would then change.
    const QString tag = xml.name().toString();
    std::optional<ReportObject> object;
    // Tried for the variant's kinds in their order until one returns true. A kind added to
    // ReportObject is therefore picked up here by itself, once it has its Element with a tag no
    // other kind uses.
    const auto readAs = [&]<typename T>(std::type_identity<T>) {
        if (tag != QLatin1StringView(Element<T>::tag))
            return false;
        object = Element<T>::read(xml, e, name);
        return true;
    };
    (readAs(std::type_identity<std::variant_alternative_t<Kind, ReportObject>>{}) || ...);
    return object;
}

// Reads the object elements; the reader stands on an object's start element.
ReportObject readObject(QXmlStreamReader &xml)
{
    const ElementReader e(xml);
    const QString name = e.text("name");
    std::optional<ReportObject> object =
        readKnownObject(xml, e, name, std::make_index_sequence<std::variant_size_v<ReportObject>>{});
    // With no matching kind the reader has not moved, so xml.name() still names the unknown
    // element.
    if (!object)
        throw Damage{unknownElement(xml.name())};
    return std::move(*object);
}

// The objects of a label sheet's heading; the reader stands on <sheet>.
void readSheet(QXmlStreamReader &xml, ReportDefinition &def)
{
    // Accepts object elements and nothing else, so a <page> or another <sheet> in here is refused
    // as unknown.
    while (xml.readNextStartElement())
        def.sheetObjects.push_back(readObject(xml));
}

void readRoot(QXmlStreamReader &xml, ReportDefinition &def)
{
    // Set when a <sheet> has been seen. The elements may come in any order, so whether the sheet
    // has its <labels> is known only after the loop, when the reader is already past the fault;
    // the stored line then goes into the message.
    std::optional<qint64> sheetLine;
    while (xml.readNextStartElement()) {
        const ElementReader e(xml);
        // A view into the reader's own data, to be compared before anything below moves the reader
        // on.
        const QStringView tag = xml.name();
        if (tag == u"sheet") {
            if (sheetLine)
                throw Damage{QStringLiteral("<sheet> は一つだけです")};
            sheetLine = xml.lineNumber();
            readSheet(xml, def);
        } else if (tag == u"page") {
            PageSetup &p = def.page;
            p.paperWidth = e.number("paper-width", p.paperWidth, -kMaxPaper, kMaxPaper);
            p.paperHeight = e.number("paper-height", p.paperHeight, -kMaxPaper, kMaxPaper);
            // The bounds above let zero and negative sizes through, so that they get the message
            // about the paper size.
            if (p.paperWidth <= 0 || p.paperHeight <= 0)
                throw Damage{QStringLiteral("用紙の大きさが正しくありません")};
            p.orientation = e.choice("orientation", p.orientation, kOrientations);
            // A margin left out is 0, not the 10 mm a new PageSetup starts with.
            p.margins = Margins{e.number("margin-left", 0), e.number("margin-top", 0), e.number("margin-right", 0),
                                e.number("margin-bottom", 0)};
            endOfEmptyElement(xml);
        } else if (tag == u"data") {
            def.mainDataSource = e.text("main-source");
            // A missing or empty source is valid and means the page is produced once; a name has
            // to belong to a known data source.
            if (!def.mainDataSource.isEmpty() && !layoutOfSource(def.mainDataSource))
                throw Damage{QStringLiteral("データ %1 はありません").arg(def.mainDataSource)};
            endOfEmptyElement(xml);
        } else if (tag == u"labels") {
            LabelSheet l;
            l.columns = e.integer("columns", 1, 1, kMaxLabelsPerSide);
            l.rows = e.integer("rows", 1, 1, kMaxLabelsPerSide);
            l.firstCell = QPointF(e.number("first-x", 0), e.number("first-y", 0));
            l.cellSize = QSizeF(e.number("cell-width", 0), e.number("cell-height", 0));
            // Without a pitch the labels touch: cells 60 mm wide start 60 mm apart. The cell size
            // has to be read first, as it serves as the fallback.
            l.pitch = QSizeF(e.number("pitch-x", l.cellSize.width()), e.number("pitch-y", l.cellSize.height()));
            // The cell size falls back to 0 above, so this also refuses a <labels> that does not
            // give it.
            if (l.cellSize.width() <= 0 || l.cellSize.height() <= 0)
                throw Damage{QStringLiteral("ラベルの大きさが正しくありません")};
            // A pitch of zero or less stacks every label on the first.
            if (l.columns > 1 && l.pitch.width() <= 0)
                throw Damage{QStringLiteral("pitch-x の値は0より大きくします")};
            // With a single row the vertical pitch is multiplied by 0 in cellRect, so its value
            // does not matter then.
            if (l.rows > 1 && l.pitch.height() <= 0)
                throw Damage{QStringLiteral("pitch-y の値は0より大きくします")};
            def.labels = l;
            endOfEmptyElement(xml);
        } else if (tag == u"preview") {
            def.preview.maximized = e.boolean("maximized", false);
            def.preview.zoomPercent = e.integer("zoom", 100, 10, 1000);
            endOfEmptyElement(xml);
        } else {
            // Any other tag is tried as an object, and readObject throws if it is none.
            def.objects.push_back(readObject(xml));
        }
    }
    // The sheet's objects are placed on a label sheet; a page has no other sheet.
    if (sheetLine && !def.labels)
        throw Damage{QStringLiteral("<sheet> はラベル用紙（<labels>）のテンプレートにだけ置けます"), sheetLine};
}

// Gives the first field expression that names a source or column that does not exist, or an empty
// text when there is none. The sheet's objects are searched before the page's own.
QString unknownField(const ReportDefinition &def)
{
    auto check = [](const QString &text) -> QString {
        for (const FieldRef &ref : fieldReferences(text)) {
            const store::TableLayout *layout = layoutOfSource(ref.source);
            // The source is looked up first; a column index below 0 means the table has no such
            // field.
            if (!layout || layout->columnIndex(ref.field) < 0)
                return fieldExpression(ref.source, ref.field);
        }
        return QString();
    };
    // The kinds are grouped by where they hold expressions. A new kind needs a branch here too, or
    // std::visit does not compile.
    const auto firstUnknown = overloaded{
        [&check](const OneOf<TextBox, PostalCodeBoxes> auto &o) { return check(o.text); },
        [&check](const Picture &p) { return check(p.field); },
        [&check](const NameBlock &n) {
            for (const QString *t : {&n.nameText, &n.honorific, &n.jointNames, &n.jointHonorific}) {
                if (const QString found = check(*t); !found.isEmpty())
                    return found;
            }
            return QString();
        },
        [](const OneOf<Line, Rectangle> auto &) { return QString(); },
    };
    for (const std::vector<ReportObject> *objects : {&def.sheetObjects, &def.objects}) {
        for (const ReportObject &object : *objects) {
            if (const QString found = std::visit(firstUnknown, object); !found.isEmpty())
                return found;
        }
    }
    return QString();
}

TemplateReadResult failure(TemplateError::Kind kind, const QString &message)
{
    return TemplateReadResult{std::nullopt, TemplateError{kind, message}};
}

TemplateReadResult tooLarge(const QString &displayName)
{
    // Shared by the check on the file and the one on the content. The shift turns bytes into whole
    // megabytes: 5,242,880 becomes 5.
    return failure(TemplateError::Kind::Damaged, QStringLiteral("レポートテンプレート「%1」が壊れています（%2 MB より大きいファイルです）。")
                                                     .arg(displayName)
                                                     .arg(kMaxTemplateBytes >> 20));
}

} // namespace

// Checks from the outside in: size, root element, version, body, fields. The first fault decides
// the kind of error, and a definition is returned only when all of them pass.
TemplateReadResult parseTemplate(const QByteArray &content, const QString &displayName)
{
    if (content.size() > kMaxTemplateBytes)
        return tooLarge(displayName);
    const QString notATemplate = QStringLiteral("「%1」はハルニレのレポートテンプレートではありません。").arg(displayName);
    QXmlStreamReader xml(content);
    // Content that is not XML at all fails here as well and is reported as no template, not as a
    // damaged one.
    if (!xml.readNextStartElement() || xml.name() != kTemplateRootElement)
        return failure(TemplateError::Kind::NotATemplate, notATemplate);

    bool versionOk = false;
    const int version = xml.attributes().value(QLatin1StringView("version")).toInt(&versionOk);
    if (!versionOk || version < 1)
        return failure(TemplateError::Kind::Damaged,
                       QStringLiteral("レポートテンプレート「%1」が壊れています（形式の版がありません）。").arg(displayName));
    // Tested before the body is read: a newer format may hold elements unknown here, which would
    // otherwise be reported as damage.
    if (version > kTemplateFormatVersion)
        return failure(TemplateError::Kind::NewerVersion,
                       QStringLiteral("レポートテンプレート「%1」は新しい版のハルニレで作られています（形式 %2）。\n"
                                      "このハルニレでは使えません。")
                           .arg(displayName)
                           .arg(version));

    ReportDefinition def;
    // For a template without a <page>: its margins are 0, the same as when <page> leaves them out.
    def.page.margins = Margins{0, 0, 0, 0};
    try {
        readRoot(xml, def);
        // readNextStartElement returns false both at the end tag and on an error, so readRoot can
        // return normally from malformed XML.
        if (xml.hasError())
            throw Damage{xml.errorString()};
        // Nothing may follow the root but comments and blanks.
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        }
        // The root is closed by now, so merely running out of input loses nothing. Other errors,
        // such as a second root element, still count as damage.
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            throw Damage{xml.errorString()};
    } catch (const Damage &damage) {
        return failure(TemplateError::Kind::Damaged, QStringLiteral("レポートテンプレート「%1」が壊れています（%2行目：%3）。")
                                                         .arg(displayName)
                                                         .arg(damage.line.value_or(xml.lineNumber()))
                                                         .arg(damage.what));
    }
    // Done after the whole body is read, since this concerns the data and not the XML; it has its
    // own kind of error and names no line.
    const QString unknown = unknownField(def);
    if (!unknown.isEmpty())
        return failure(TemplateError::Kind::UnknownField,
                       QStringLiteral("レポートテンプレート「%1」の項目 %2 はありません。").arg(displayName, unknown));
    return TemplateReadResult{std::move(def), {}};
}

TemplateReadResult readTemplateFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    store::LimitedFile file(path, kMaxTemplateBytes);
    const QByteArray content = file.readAll();
    // Asked after readAll, because reading can fail too and not just opening.
    switch (file.problem()) {
    case store::LimitedFile::Problem::None:
        return parseTemplate(content, name);
    case store::LimitedFile::Problem::CannotOpen:
    case store::LimitedFile::Problem::CannotRead:
        return failure(TemplateError::Kind::Unreadable, file.errorString());
    case store::LimitedFile::Problem::NotAFile:
        return failure(TemplateError::Kind::NotATemplate,
                       QStringLiteral("「%1」はハルニレのレポートテンプレートではありません。").arg(name));
    // Leaves the switch for the message that parseTemplate also gives for content over the limit.
    case store::LimitedFile::Problem::TooLarge:
        break;
    }
    return tooLarge(name);
}

namespace {

template <HasFont Font>
void writeFont(QXmlStreamWriter &w, const Font &f)
{
    // Font and size are written even when they equal a default, as the defaults differ from kind
    // to kind.
    w.writeAttribute(QStringLiteral("font"), f.fontFamily);
    w.writeAttribute(QStringLiteral("size"), numberText(f.pointSize));
    // What is left out here comes back as the model's default, not bold and black. Changing such a
    // default would change how existing templates print.
    if (f.bold)
        w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
    if (f.color != QColor(Qt::black))
        w.writeAttribute(QStringLiteral("color"), colorText(f.color));
}

void writeStyle(QXmlStreamWriter &w, const TextStyle &s)
{
    writeFont(w, s);
    w.writeAttribute(QStringLiteral("writing"), wordOf(s.writing, kWritings));
    w.writeAttribute(QStringLiteral("halign"), wordOf(s.halign, kHAligns));
    w.writeAttribute(QStringLiteral("valign"), wordOf(s.valign, kVAligns));
    if (s.shrinkToFit)
        w.writeAttribute(QStringLiteral("shrink"), QStringLiteral("true"));
    if (s.distributeMaxGap > 0)
        w.writeAttribute(QStringLiteral("distribute-max-gap"), numberText(s.distributeMaxGap));
    // Compared with a fresh TextStyle, the same source readTextStyle takes its fallback from.
    if (s.lineSpacing != TextStyle().lineSpacing)
        w.writeAttribute(QStringLiteral("line-spacing"), numberText(s.lineSpacing));
    if (s.verticalConversion)
        w.writeAttribute(QStringLiteral("vertical-conversion"), QStringLiteral("true"));
    if (s.chomeInTensForm)
        w.writeAttribute(QStringLiteral("chome-tens"), QStringLiteral("true"));
    if (!s.sizeGroup.isEmpty())
        w.writeAttribute(QStringLiteral("size-group"), s.sizeGroup);
    if (s.blankWhenFieldsEmpty)
        w.writeAttribute(QStringLiteral("blank-when-empty"), QStringLiteral("true"));
}

void writeRect(QXmlStreamWriter &w, const QRectF &r)
{
    w.writeAttribute(QStringLiteral("x"), numberText(r.x()));
    w.writeAttribute(QStringLiteral("y"), numberText(r.y()));
    w.writeAttribute(QStringLiteral("width"), numberText(r.width()));
    w.writeAttribute(QStringLiteral("height"), numberText(r.height()));
}

// Writes one object, with an overload for each kind that std::visit selects. The attribute names
// have to match those in the kind's Element::read.
struct ObjectWriter {
    QXmlStreamWriter &w;

    template <typename Kind>
    void begin(const QString &name)
    {
        // Opens the element and writes the name if there is one. It has to come first, because
        // attributes can be added only until text or a child element is written.
        w.writeStartElement(QLatin1StringView(Element<Kind>::tag));
        if (!name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), name);
    }
    void operator()(const TextBox &t)
    {
        begin<TextBox>(t.name);
        writeRect(w, t.rect);
        writeStyle(w, t.style);
        // The writer escapes characters such as < and &, so any text a box may hold keeps its
        // meaning in the file.
        w.writeCharacters(t.text);
        w.writeEndElement();
    }
    void operator()(const PostalCodeBoxes &p)
    {
        begin<PostalCodeBoxes>(p.name);
        QStringList lefts;
        for (double left : p.boxLefts)
            lefts << numberText(left);
        w.writeAttribute(QStringLiteral("x"), lefts.join(u' '));
        w.writeAttribute(QStringLiteral("y"), numberText(p.top));
        w.writeAttribute(QStringLiteral("width"), numberText(p.boxSize.width()));
        w.writeAttribute(QStringLiteral("height"), numberText(p.boxSize.height()));
        writeFont(w, p);
        // Frame colour and width go out only with the frame itself; a row saved without frames
        // reads them back as the defaults.
        if (p.drawFrames) {
            w.writeAttribute(QStringLiteral("frame"), QStringLiteral("true"));
            w.writeAttribute(QStringLiteral("frame-color"), colorText(p.frameColor));
            w.writeAttribute(QStringLiteral("frame-width"), numberText(p.frameWidth));
        }
        w.writeCharacters(p.text);
        w.writeEndElement();
    }
    void operator()(const Picture &p)
    {
        begin<Picture>(p.name);
        writeRect(w, p.rect);
        // The field expression and file name are saved, but not the image data, which belongs to a
        // prepared page.
        if (!p.field.isEmpty())
            w.writeAttribute(QStringLiteral("field"), p.field);
        if (!p.file.isEmpty())
            w.writeAttribute(QStringLiteral("file"), p.file);
        if (!p.keepAspect)
            w.writeAttribute(QStringLiteral("keep-aspect"), QStringLiteral("false"));
        w.writeEndElement();
    }
    void operator()(const Line &l)
    {
        begin<Line>(l.name);
        w.writeAttribute(QStringLiteral("x1"), numberText(l.from.x()));
        w.writeAttribute(QStringLiteral("y1"), numberText(l.from.y()));
        w.writeAttribute(QStringLiteral("x2"), numberText(l.to.x()));
        w.writeAttribute(QStringLiteral("y2"), numberText(l.to.y()));
        w.writeAttribute(QStringLiteral("width"), numberText(l.width));
        w.writeAttribute(QStringLiteral("color"), colorText(l.color));
        w.writeEndElement();
    }
    void operator()(const NameBlock &n)
    {
        begin<NameBlock>(n.name);
        writeRect(w, n.rect);
        writeFont(w, n);
        w.writeAttribute(QStringLiteral("writing"), wordOf(n.writing, kWritings));
        // Written for true and false alike, unlike in a text box, where false is the default and
        // is left out.
        w.writeAttribute(QStringLiteral("vertical-conversion"), n.verticalConversion ? QStringLiteral("true") : QStringLiteral("false"));
        const std::pair<const char *, const QString *> parts[] = {
            {"name", &n.nameText}, {"honorific", &n.honorific}, {"joint", &n.jointNames}, {"joint-honorific", &n.jointHonorific}};
        for (const auto &[tag, text] : parts) {
            // An absent text reads back as empty, because the reader clears the defaults first.
            if (!text->isEmpty())
                w.writeTextElement(QLatin1StringView(tag), *text);
        }
        w.writeEndElement();
    }
    void operator()(const Rectangle &r)
    {
        begin<Rectangle>(r.name);
        writeRect(w, r.rect);
        w.writeAttribute(QStringLiteral("line-width"), numberText(r.lineWidth));
        w.writeAttribute(QStringLiteral("color"), colorText(r.color));
        // A fill without any opacity is written as "none", which the reader turns back into
        // transparent.
        w.writeAttribute(QStringLiteral("fill"), colorText(r.fill));
        w.writeEndElement();
    }
};

} // namespace

// Builds the file in memory, so saveTemplateFile has the whole content before it writes a byte.
// Lengths go through numberText, so a value with more than two decimals comes back rounded.
QByteArray writeTemplate(const ReportDefinition &def)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(kTemplateRootElement);
    w.writeAttribute(QStringLiteral("version"), QString::number(kTemplateFormatVersion));

    const PageSetup &p = def.page;
    // An empty element closes itself when the next one starts, so the attributes below belong to
    // it and no end call is needed.
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("paper-width"), numberText(p.paperWidth));
    w.writeAttribute(QStringLiteral("paper-height"), numberText(p.paperHeight));
    w.writeAttribute(QStringLiteral("orientation"), wordOf(p.orientation, kOrientations));
    w.writeAttribute(QStringLiteral("margin-left"), numberText(p.margins.left));
    w.writeAttribute(QStringLiteral("margin-top"), numberText(p.margins.top));
    w.writeAttribute(QStringLiteral("margin-right"), numberText(p.margins.right));
    w.writeAttribute(QStringLiteral("margin-bottom"), numberText(p.margins.bottom));

    if (!def.mainDataSource.isEmpty()) {
        w.writeEmptyElement(QStringLiteral("data"));
        w.writeAttribute(QStringLiteral("main-source"), def.mainDataSource);
    }
    if (def.labels) {
        const LabelSheet &l = *def.labels;
        w.writeEmptyElement(QStringLiteral("labels"));
        w.writeAttribute(QStringLiteral("columns"), QString::number(l.columns));
        w.writeAttribute(QStringLiteral("rows"), QString::number(l.rows));
        w.writeAttribute(QStringLiteral("first-x"), numberText(l.firstCell.x()));
        w.writeAttribute(QStringLiteral("first-y"), numberText(l.firstCell.y()));
        w.writeAttribute(QStringLiteral("pitch-x"), numberText(l.pitch.width()));
        w.writeAttribute(QStringLiteral("pitch-y"), numberText(l.pitch.height()));
        w.writeAttribute(QStringLiteral("cell-width"), numberText(l.cellSize.width()));
        w.writeAttribute(QStringLiteral("cell-height"), numberText(l.cellSize.height()));
    }
    // Left out when it equals the defaults, not maximized at 100 percent, which are also the
    // reader's fallbacks.
    if (def.preview != PreviewSettings()) {
        w.writeEmptyElement(QStringLiteral("preview"));
        w.writeAttribute(QStringLiteral("maximized"), def.preview.maximized ? QStringLiteral("true") : QStringLiteral("false"));
        w.writeAttribute(QStringLiteral("zoom"), QString::number(def.preview.zoomPercent));
    }
    ObjectWriter objectWriter{w};
    // Without a label sheet the sheet's objects have no place: left out, so
    // the file stays readable when the designer turns the labels off.
    if (def.labels && !def.sheetObjects.empty()) {
        w.writeStartElement(QStringLiteral("sheet"));
        for (const ReportObject &object : def.sheetObjects)
            std::visit(objectWriter, object);
        w.writeEndElement();
    }
    // Written in list order, which the reader keeps; it is also the order of drawing.
    for (const ReportObject &object : def.objects)
        std::visit(objectWriter, object);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Returns false with the reason in error, which may be null if the caller does not want it.
bool saveTemplateFile(const QString &path, const ReportDefinition &definition, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves
    // an existing template as it was. The tests run in this order and stop at the first failure;
    // without the commit nothing would be saved.
    if (!file.open(QIODevice::WriteOnly) || file.write(writeTemplate(definition)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace printing
