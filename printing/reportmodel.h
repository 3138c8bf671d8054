#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

// The report document: what a template file holds and what the designer edits.
// Plain values, so an edit can be undone by putting the old value back.
// Every length is in millimetres.
namespace printing {

enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
    bool operator==(const Margins &) const = default;
};

struct PageSetup {
    // The paper as it stands upright; the orientation turns it.
    double paperWidth = 210;
    double paperHeight = 297;
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    QSizeF size() const;
    // Where objects of a page layout are placed from: the area inside the margins.
    QRectF printableArea() const;
    bool operator==(const PageSetup &) const = default;
};

// A sheet of labels: one cell per data row, left to right, then down. The
// first cell's corner is measured from the paper's corner, not from the margins.
struct LabelSheet {
    int columns = 1;
    int rows = 1;
    QPointF firstCell;
    QSizeF pitch;
    QSizeF cellSize;

    int cellsPerSheet() const { return columns * rows; }
    QRectF cellRect(int cell) const;
    bool operator==(const LabelSheet &) const = default;
};

enum class Writing { Horizontal, Vertical };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
    QString fontFamily = QStringLiteral("IPAexゴシック");
    double pointSize = 10;
    bool bold = false;
    QColor color = Qt::black;
    // Physical alignment: along the line for one axis, of the block of lines for the other.
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    Writing writing = Writing::Horizontal;
    // A text too long or too tall for its box is drawn smaller until it fits.
    bool shrinkToFit = false;
    // The characters of a short line are spread along the box, at most this
    // many em of extra space between two of them; 0 leaves them together.
    double distributeMaxGap = 0;
    // Distance from one line to the next, in multiples of the font size.
    double lineSpacing = 1.25;
    // Vertical boxes only: half-width to full-width, digits to kanji numerals
    // and hyphens to a long vowel mark at print time, the record left as it is.
    bool verticalConversion = false;
    // With the conversion: the number of a 丁目 as it is read (二十一丁目).
    bool chomeInTensForm = false;
    // Boxes of one group on a page are drawn at one size, the smallest any of
    // them shrinks to, so the lines of an address do not look set in two sizes.
    QString sizeGroup;
    // A text whose fields all print empty prints nothing, its own marks (〒,
    // a label) included.
    bool blankWhenFieldsEmpty = false;
    bool operator==(const TextStyle &) const = default;
};

// A box of text; the text mixes literal text with field expressions such as
// [frxDBDataset1."Jusho1"].
struct TextBox {
    QString name;
    QRectF rect;
    QString text;
    TextStyle style;
    bool operator==(const TextBox &) const = default;
};

// The digits of a field, one per box, centred in boxes whose left edges are
// given (the red frame printed on Japanese postcards). Anything but digits is left out.
struct PostalCodeBoxes {
    QString name;
    QString text = QStringLiteral("[frxDBDataset1.\"YubinBango\"]");
    std::vector<double> boxLefts;
    double top = 0;
    QSizeF boxSize{5.7, 8.0};
    QString fontFamily = QStringLiteral("IPAex明朝");
    double pointSize = 16;
    bool bold = false;
    QColor color = Qt::black;
    // Plain paper has no printed frame: draw one.
    bool drawFrames = false;
    QColor frameColor = QColor(0xd0, 0x20, 0x20);
    double frameWidth = 0.3;

    QRectF boxRect(size_t index) const { return QRectF(QPointF(boxLefts.at(index), top), boxSize); }
    QRectF boundingRect() const;
    bool operator==(const PostalCodeBoxes &) const = default;
};

// A picture from a field holding an image (field expression) or from a file
// (relative to the template's folder).
struct Picture {
    QString name;
    QRectF rect;
    QString field;
    QString file;
    bool keepAspect = true;
    // Filled in by preparation: the encoded image, decoded only when drawn.
    QByteArray data;
    bool operator==(const Picture &) const = default;
};

struct Line {
    QString name;
    QPointF from;
    QPointF to;
    double width = 0.2;
    QColor color = Qt::black;
    bool operator==(const Line &) const = default;
};

struct Rectangle {
    QString name;
    QRectF rect;
    double lineWidth = 0.2;
    QColor color = Qt::black;
    QColor fill = Qt::transparent;
    bool operator==(const Rectangle &) const = default;
};

// The addressee's name laid out as one block with its honorific and the joint
// names, as a card is addressed by hand: the glyphs of a name at one even
// pitch, a word space between surname and given name, the joint given names
// starting where the main given name starts, and every honorific on one line.
// Each text is a field expression; the joint names may hold several lines.
struct NameBlock {
    QString name;
    QRectF rect;
    QString nameText = QStringLiteral("[frxDBDataset1.\"Simei\"]");
    QString honorific = QStringLiteral("[frxDBDataset1.\"SimeiKeisho\"]");
    QString jointNames;
    QString jointHonorific;
    QString fontFamily = QStringLiteral("IPAex明朝");
    double pointSize = 28;
    bool bold = false;
    QColor color = Qt::black;
    Writing writing = Writing::Vertical;
    // Vertical blocks: full-width letters and kanji numerals, as in a vertical text box.
    bool verticalConversion = true;
    bool operator==(const NameBlock &) const = default;
};

using ReportObject = std::variant<TextBox, PostalCodeBoxes, Picture, Line, Rectangle, NameBlock>;

QString objectName(const ReportObject &object);
QRectF objectBounds(const ReportObject &object);
// The object moved by an offset.
ReportObject translated(const ReportObject &object, const QPointF &offset);

struct PreviewSettings {
    bool maximized = false;
    int zoomPercent = 100;
    bool operator==(const PreviewSettings &) const = default;
};

// One report: its page, how it repeats over the rows of its main data source,
// and its objects. Objects of a page layout are placed from the corner of the
// printable area; those of a label sheet from the corner of the cell.
struct ReportDefinition {
    PageSetup page;
    // Empty: the page is produced once.
    QString mainDataSource;
    std::optional<LabelSheet> labels;
    PreviewSettings preview;
    std::vector<ReportObject> objects;
    // A label sheet's own objects (a heading), printed once on every sheet and
    // placed from the paper's corner; their fields are read from the first row.
    std::vector<ReportObject> sheetObjects;

    // Nothing to print: what a failed load leaves.
    bool isEmpty() const { return objects.empty() && sheetObjects.empty(); }
    bool operator==(const ReportDefinition &) const = default;
};

// Paper sizes that templates and Qt know by name.
inline constexpr double kPostcardWidth = 100;
inline constexpr double kPostcardHeight = 148;

} // namespace printing
