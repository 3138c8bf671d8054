/*
 * Prepares the shipped templates with chosen records, draws their objects and measures the ink in
 * millimetres against boxes, label cells and the card. A record goes through prepareWith into a
 * report, pageAt gives a page, and renderObjects draws the whole page or a single object whose ink
 * is then unmistakably its own. Where ink cannot tell enough, the tests ask the layout functions
 * for font sizes and glyph positions, or plan a name block in plain numbers. The last tests write
 * PDFs to files and to a device that fills up, and check the paper sizes handed to the printer.
 * The tests on text rely on a shared FontCache in their fixture.
 */
#include "printing/pageoutput.h"
#include "printing/reportrenderer.h"
#include "qtprinters.h"
#include "rendertestsupport.h"
#include "printing/textlayout.h"
#include "printing/nameblocklayout.h"

#include "store/cp932.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace printing;

namespace {

// Tests read parts of these names: "kinmusaki" selects the company's address fields, "tate" the
// corner expected for the sender. Renaming a template therefore changes which checks apply to it.
const QStringList kPostcards = {
    QStringLiteral("hagaki_yoko_jitaku.fr3"),    QStringLiteral("hagaki_tate_jitaku.fr3"),
    QStringLiteral("hagaki_yoko_kinmusaki.fr3"), QStringLiteral("hagaki_tate_kinmusaki.fr3"),
    QStringLiteral("hagaki_yoko_jitaku_all.fr3"), QStringLiteral("hagaki_tate_jitaku_all.fr3"),
    QStringLiteral("hagaki_yoko_kinmusaki_all.fr3"), QStringLiteral("hagaki_tate_kinmusaki_all.fr3"),
};

// Japan Post's frame on the postcard: left edges of the seven boxes.
const double kFrameLefts[] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};

// The two postal codes are written differently on purpose of coverage: ASCII digits with a hyphen,
// and full-width digits with a full-width dash. Both have to come out as seven digits in the
// boxes.
QMap<QString, QVariant> ordinaryRecord()
{
    return {
        {QStringLiteral("Simei"), QStringLiteral("山田太郎")},
        {QStringLiteral("SimeiKeisho"), QStringLiteral("様")},
        {QStringLiteral("Renmei"), QStringLiteral("花子")},
        {QStringLiteral("RenmeiKeisho"), QStringLiteral("様")},
        {QStringLiteral("YubinBango"), QStringLiteral("100-8994")},
        {QStringLiteral("Jusho1"), QStringLiteral("東京都千代田区霞が関1-2-3")},
        {QStringLiteral("Jusho2"), QStringLiteral("ハルニレマンション101号")},
        {QStringLiteral("KaishaYubin"), QStringLiteral("０６０－０００１")},
        {QStringLiteral("KaishaJusho1"), QStringLiteral("北海道札幌市中央区北一条西2-1")},
        {QStringLiteral("Kaishamei"), QStringLiteral("株式会社コバルティア")},
        {QStringLiteral("Busho1"), QStringLiteral("営業本部")},
        {QStringLiteral("Busho2"), QStringLiteral("第二営業部")},
        {QStringLiteral("Yakushokumei"), QStringLiteral("部長")},
    };
}

// The longest text each column holds (its size counts CP932 bytes), of
// characters as wide as addresses and names get.
QMap<QString, QVariant> longestRecord()
{
    QMap<QString, QVariant> record;
    const QString fill = QStringLiteral("鬱鷹鑑麟龍靄驪鸞籠懸");
    for (const store::Column &column : store::jushoLayout().columns) {
        // Columns of other types get no entry, so reading them gives an invalid value.
        if (column.type != store::ColumnType::VarChar)
            continue;
        QString text;
        // The next character is measured before it is added, so the text stops at the last one
        // that still fits. These characters take two bytes each: a column of 5 bytes would get two
        // and leave one byte unused. The index wraps round, repeating the ten characters as often
        // as needed.
        while (store::cp932::byteLength(text + fill[text.size() % fill.size()]) <= column.size)
            text += fill[text.size() % fill.size()];
        record.insert(column.name, text);
    }
    // Replaces any filler in the postal columns, which would give the boxes no digits to draw.
    record.insert(QStringLiteral("YubinBango"), QStringLiteral("987-6543"));
    record.insert(QStringLiteral("KaishaYubin"), QStringLiteral("987-6543"));
    return record;
}

// A sender as long as one gets: a four-and-four name, two joint names, a long
// address in two lines and a telephone number.
store::Sender longestSender()
{
    store::Sender sender;
    sender.name = QStringLiteral("勅使河原　三郎太郎");
    // A line break separates the two joint names, while the full-width space above separates
    // surname and given name.
    sender.jointNames = QStringLiteral("美智子\n健一郎");
    sender.postalCode = QStringLiteral("060-0001");
    sender.address1 = QStringLiteral("北海道札幌市中央区北一条西21丁目1-23");
    sender.address2 = QStringLiteral("ハルニレマンション東棟1203号室");
    sender.phone = QStringLiteral("011-123-4567");
    return sender;
}

// Rests on the templates' naming: a sender object named otherwise would count as part of the
// addressee in the tests below.
bool isSenderObject(const QString &name)
{
    return name.startsWith(QStringLiteral("Sender"));
}

// The sender is set before the preparation, which is when the fields are read. Leaving it out
// means an unset sender. The address book ends with this call, so the report has to carry its
// resolved text with it. A wrong outcome is recorded without stopping the caller.
PreparedReport prepareWith(const ReportDefinition &def, std::vector<QMap<QString, QVariant>> rows,
                           const store::Sender &sender = {})
{
    FakeAddressBook book(std::move(rows));
    book.sender.setSender(sender);
    PrepareResult result = prepareReport(def, book.sources);
    EXPECT_EQ(int(result.outcome), int(PrepareResult::Outcome::Done));
    return result.report;
}

// Returns copies in page order, not pointers, because callers also pass the temporary page that
// pageAt returns.
template <typename T>
std::vector<T> objectsOf(const PreparedPage &page)
{
    std::vector<T> found;
    for (const ReportObject &object : page.objects) {
        if (const T *o = std::get_if<T>(&object))
            found.push_back(*o);
    }
    return found;
}

} // namespace

// GoogleTest makes a new fixture for each test, so fonts are cached within a test and not carried
// from one to the next.
class RenderTest : public ::testing::Test {
protected:
    FontCache fonts;
};

TEST_F(RenderTest, PostalDigitsSitCentredInJapanPostsFrame)
{
    for (const QString &name : kPostcards) {
        const PreparedReport report = prepareWith(shipped(name), {ordinaryRecord()});
        ASSERT_EQ(report.pageCount(), 1);
        const auto postal = objectsOf<PostalCodeBoxes>(report.pageAt(0));
        ASSERT_EQ(postal.size(), 1u) << name.toStdString();
        const PostalCodeBoxes &boxes = postal.front();
        ASSERT_EQ(boxes.boxLefts.size(), 7u);
        EXPECT_EQ(boxes.text.size(), 7);
        // Drawing the boxes alone keeps other text on the card from being measured as postal
        // digits.
        const QImage image = renderObjects(fonts, report.page.size(), {boxes});
        // No ink outside the frame.
        EXPECT_TRUE(inside(inkBounds(image), boxes.boundingRect())) << name.toStdString();
        for (size_t i = 0; i < 7; ++i) {
            // The spacing is uneven, 7.0 mm, then 7.6, then 6.8, so the left edges come from a
            // table and not from a step.
            const QRectF box(kFrameLefts[i], 12.0, 5.7, 8.0);
            EXPECT_EQ(boxes.boxRect(i), box);
            // Ink between the neighbours belongs to this box.
            const QRectF ink = inkBounds(image, box.adjusted(-0.6, -2, 0.6, 2));
            // The search reaches 0.6 mm to either side, while the narrowest gap is 72.7 - 65.9 -
            // 5.7 = 1.1 mm. It can see a digit leaving its box without touching the neighbouring
            // box.
            ASSERT_FALSE(ink.isEmpty()) << name.toStdString() << " box " << i;
            EXPECT_TRUE(inside(ink, box)) << name.toStdString() << " box " << i << " ink " << ink;
            EXPECT_LT(QLineF(ink.center(), box.center()).length(), 0.3)
                << name.toStdString() << " box " << i << " ink " << ink;
            // A digit of a size one reads from across a room.
            EXPECT_GT(ink.height(), 4.0) << name.toStdString();
        }
    }
}

TEST_F(RenderTest, VerticalWritingUsesTheFontsVerticalForms)
{
    TextStyle style;
    style.fontFamily = QStringLiteral("IPAex明朝");
    style.pointSize = 20;
    struct Case {
        const char *text;
        Writing writing;
        bool tallerThanWide;
    };
    // The proportions tell the forms apart: a long dash lies flat in a row and stands in a column,
    // while a bracket is tall in a row and flat in a column. A horizontal glyph merely placed in a
    // column would keep the wrong shape.
    const Case cases[] = {
        {"ー", Writing::Vertical, true},   {"ー", Writing::Horizontal, false},
        {"（", Writing::Vertical, false},  {"（", Writing::Horizontal, true},
        {"〜", Writing::Vertical, true},   {"「", Writing::Vertical, false},
    };
    for (const Case &c : cases) {
        style.writing = c.writing;
        const TextBox box{QStringLiteral("t"), QRectF(10, 10, 20, 20), QString::fromUtf8(c.text), style};
        const QRectF ink = inkBounds(renderObjects(fonts, QSizeF(40, 40), {box}));
        ASSERT_FALSE(ink.isEmpty()) << c.text;
        EXPECT_EQ(ink.height() > ink.width(), c.tallerThanWide) << c.text << " " << int(c.writing) << " " << ink;
    }
}

TEST_F(RenderTest, AVerticalLineRunsDownItsColumnAndSmallPunctuationSitsAtTheTopRight)
{
    TextStyle style;
    style.fontFamily = QStringLiteral("IPAex明朝");
    style.pointSize = 20; // an em of 7.06 mm
    style.writing = Writing::Vertical;
    style.halign = HAlign::Center;
    const QRectF column(10, 10, 10, 60);
    const QRectF all = inkBounds(renderObjects(fonts, QSizeF(40, 80), {TextBox{"t", column, QStringLiteral("山田。"), style}}));
    EXPECT_TRUE(inside(all, column)) << all;
    EXPECT_NEAR(all.center().x(), column.center().x(), 0.6);
    // At least 1.6 em, about 11.3 mm, which two characters set side by side would not reach.
    EXPECT_GT(all.height(), 2 * 7.06 * 0.8);
    // The full stop's vertical form lies in the upper right of its em box, under the second kanji.
    const QRectF stop = inkBounds(renderObjects(fonts, QSizeF(40, 80), {TextBox{"t", column, QStringLiteral("。"), style}}));
    // The column's middle is at x = 15 and half an em below its top is y = 13.53. The stop has to
    // lie right of the one and above the other, where a horizontal full stop, low and to the left,
    // would not.
    EXPECT_GT(stop.center().x(), column.center().x());
    EXPECT_LT(stop.center().y(), column.top() + 7.06 / 2);
}

TEST_F(RenderTest, ShrinkToFitKeepsTheLongestValuesInsideTheirBoxes)
{
    QStringList all = kPostcards;
    all << QStringLiteral("label_jitaku.fr3") << QStringLiteral("label_kinmusaki.fr3");
    for (const QString &name : all) {
        const PreparedReport report = prepareWith(shipped(name), {longestRecord()}, longestSender());
        const PreparedPage page = report.pageAt(0);
        const QSizeF size = report.page.size();
        for (const TextBox &box : objectsOf<TextBox>(page)) {
            // Drawn alone, so ink running out of the box cannot hide in that of a neighbour.
            const QRectF ink = inkBounds(renderObjects(fonts, size, {box}));
            ASSERT_FALSE(ink.isEmpty()) << name.toStdString() << " " << box.name.toStdString();
            EXPECT_TRUE(inside(ink, box.rect))
                << name.toStdString() << " " << box.name.toStdString() << " ink " << ink << " box " << box.rect;
            // Still printed at a readable size.
            EXPECT_GT(layoutText(fonts, box.text, box.style, box.rect).pointSize, 5.0)
                << name.toStdString() << " " << box.name.toStdString();
        }
        for (const NameBlock &block : objectsOf<NameBlock>(page)) {
            const QRectF ink = inkBounds(renderObjects(fonts, size, {block}));
            ASSERT_FALSE(ink.isEmpty()) << name.toStdString();
            EXPECT_TRUE(inside(ink, block.rect)) << name.toStdString() << " ink " << ink << " block " << block.rect;
            EXPECT_GT(layoutNameBlock(fonts, block).pointSize, 5.0) << name.toStdString();
        }
        // The sender's ink stays clear of the addressee's: name block, address and the rest.
        std::vector<std::pair<QString, QRectF>> senderInk, addresseeInk;
        for (const ReportObject &object : page.objects) {
            // The variant's kinds all have a name, so one generic visitor reads it without asking
            // for the kind.
            const QString objectName = std::visit([](const auto &o) { return o.name; }, object);
            const QRectF ink = inkBounds(renderObjects(fonts, size, {object}));
            // Objects without ink, such as text boxes whose fields are empty, take no part in the
            // comparison.
            if (!ink.isEmpty())
                (isSenderObject(objectName) ? senderInk : addresseeInk).emplace_back(objectName, ink);
        }
        // Only the postcards have to show a sender. Five objects or more make sure the overlap
        // check below has something to compare.
        if (name.startsWith(QStringLiteral("hagaki"))) {
            EXPECT_GE(senderInk.size(), 5u) << name.toStdString();
        }
        for (const auto &[sender, ink] : senderInk) {
            for (const auto &[other, otherInk] : addresseeInk) {
                // Compares bounding rectangles, which is stricter than comparing pixels: two texts
                // may not even interlock.
                EXPECT_FALSE(ink.intersects(otherInk))
                    << name.toStdString() << " " << sender.toStdString() << " on " << other.toStdString();
            }
        }
        // The boxes do not run over each other, so neither does their ink.
        const auto boxes = objectsOf<TextBox>(page);
        // Starting at i + 1 takes each pair once and never sets a box against itself.
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(boxes[i].rect.intersects(boxes[j].rect))
                    << name.toStdString() << " " << boxes[i].name.toStdString() << " " << boxes[j].name.toStdString();
            }
        }
    }
}

TEST_F(RenderTest, TheLinesOfAnAddressShareOneSize)
{
    QMap<QString, QVariant> longLine = ordinaryRecord();
    longLine.insert(QStringLiteral("Jusho1"), QStringLiteral("北海道札幌市中央区大通西二十一丁目一番地三号鬱鷹鑑麟龍靄驪鸞籠懸鬱鷹鑑"));
    // The same long text goes into the company's address, so both kinds of template have a line
    // that must shrink.
    longLine.insert(QStringLiteral("KaishaJusho1"), longLine.value(QStringLiteral("Jusho1")));
    QStringList all = kPostcards;
    all << QStringLiteral("label_jitaku.fr3") << QStringLiteral("label_kinmusaki.fr3");
    for (const QString &name : all) {
        const bool work = name.contains(QStringLiteral("kinmusaki"));
        const QString line1 = work ? QStringLiteral("KaishaJusho1") : QStringLiteral("Jusho1");
        const QString line2 = work ? QStringLiteral("KaishaJusho2") : QStringLiteral("Jusho2");
        QMap<QString, QVariant> record = longLine;
        // The ordinary record has no second company line, and without one the group would have
        // nothing to share its size with.
        record.insert(QStringLiteral("KaishaJusho2"), QStringLiteral("コバルティアビル3階"));
        // The second label keeps short lines: its size is its own.
        QMap<QString, QVariant> second = ordinaryRecord();
        second.insert(QStringLiteral("KaishaJusho2"), QStringLiteral("コバルティアビル3階"));
        const PreparedReport report = prepareWith(shipped(name), {record, second});
        const PreparedPage page = report.pageAt(0);
        // The result has one entry for each object of the page, at the same index, and the loop
        // below depends on that. Text boxes are expected to have a layout there.
        const auto layouts = groupedTextLayouts(fonts, page);
        std::vector<std::pair<QString, double>> sizes; // name, size, in page order
        for (size_t i = 0; i < page.objects.size(); ++i) {
            const auto *box = std::get_if<TextBox>(&page.objects[i]);
            if (box && (box->name == line1 || box->name == line2)) {
                ASSERT_TRUE(layouts[i].has_value()) << name.toStdString() << " " << box->name.toStdString();
                sizes.emplace_back(box->name, layouts[i]->pointSize);
                // Still inside its box at the group's size.
                EXPECT_TRUE(inside(inkBounds(renderObjects(fonts, report.page.size(), {page.objects[i]})), box->rect))
                    << name.toStdString();
            }
        }
        // A postcard page shows the first record alone and gives two sizes. A label sheet shows
        // both records and gives four, the first label's pair in front.
        ASSERT_GE(sizes.size(), 2u) << name.toStdString();
        // The first match in page order is the second address line of the first record, the short
        // one.
        const TextBox &shortLine = *std::get_if<TextBox>(&*std::find_if(page.objects.begin(), page.objects.end(), [&](const ReportObject &o) {
            const auto *t = std::get_if<TextBox>(&o);
            return t && t->name == line2;
        }));
        // Laid out alone, the short line shows the size it would have without its group. The
        // shared size must be smaller, which proves that the long line pulled it down and not
        // merely that the two are equal.
        const double ownSize = layoutText(fonts, shortLine.text, shortLine.style, shortLine.rect).pointSize;
        EXPECT_LT(sizes[0].second, ownSize) << name.toStdString() << ": the long line shrinks";
        EXPECT_DOUBLE_EQ(sizes[0].second, sizes[1].second) << name.toStdString() << ": both lines of the first address";
        if (report.isLabelSheet()) {
            ASSERT_EQ(sizes.size(), 4u) << name.toStdString();
            // The second label comes from short lines. Were its group the same as the first
            // label's, its pair would have shrunk too.
            EXPECT_DOUBLE_EQ(sizes[2].second, sizes[3].second) << name.toStdString();
            EXPECT_GT(sizes[2].second, sizes[0].second) << name.toStdString() << ": the next label's size is its own";
        }
    }
}

// The addressee on every shipped template, for names of several lengths, with
// and without a joint name: one even pitch, a word space, the honorific apart
// and level with the joint one, the joint given name under the main one.
TEST_F(RenderTest, TheNameBlockSetsTheNameAsByHand)
{
    struct Name {
        const char *surname, *given;
    };
    // From two glyphs to eight. One-and-one has no distance inside a word to measure, and the
    // names with a single-character part leave one word without any.
    const Name names[] = {{"林", "健"}, {"鈴木", "一"}, {"林", "健太郎"}, {"鈴木", "花子"}, {"勅使河原", "三郎太郎"}};
    QStringList all = kPostcards;
    all << QStringLiteral("label_jitaku.fr3") << QStringLiteral("label_kinmusaki.fr3");
    for (const QString &file : all) {
        const bool work = file.contains(QStringLiteral("kinmusaki"));
        for (const Name &n : names) {
            for (const bool joint : {false, true}) {
                QMap<QString, QVariant> record = ordinaryRecord();
                const QString surname = QString::fromUtf8(n.surname), given = QString::fromUtf8(n.given);
                // The full-width space is where the name is split. It becomes the word space and
                // has no glyph of its own.
                record.insert(QStringLiteral("Simei"), surname + u'\u3000' + given);
                record.insert(QStringLiteral("Renmei"), joint ? QStringLiteral("美智子") : QString());
                const PreparedReport report = prepareWith(shipped(file), {record}, longestSender());
                const PreparedPage page = report.pageAt(0);
                auto blocks = objectsOf<NameBlock>(page);
                // The sender's name is a block of the same type, so it is taken out before the
                // addressee's is expected to be the only one.
                std::erase_if(blocks, [](const NameBlock &b) { return isSenderObject(b.name); });
                ASSERT_EQ(blocks.size(), 1u) << file.toStdString();
                const NameBlock &block = blocks.front();
                const bool vertical = block.writing == Writing::Vertical;
                const std::string what = file.toStdString() + " " + (surname + given).toStdString() + (joint ? " +joint" : "");

                const TextLayout layout = layoutNameBlock(fonts, block);
                // A single run means a single font size for names and honorifics alike, and makes
                // the glyph indexes below count through the whole block.
                ASSERT_EQ(layout.runs.size(), 1u) << what;
                const QList<QPointF> at = layout.runs.front().positions();
                // Main surname, given name and 様; then the joint given name and 様 (none on workplace cards).
                const qsizetype ns = surname.size(), ng = given.size();
                const bool jointShown = joint && !work;
                // Four more are the three characters of the joint name and its honorific. For 鈴木
                // 花子 with a joint name that is 2 + 2 + 1 + 4 = 9: surname at 0 and 1, given name
                // at 2 and 3, honorific at 4, joint name from 5 to 7, its honorific at 8.
                ASSERT_EQ(at.size(), ns + ng + 1 + (jointShown ? 4 : 0)) << what;
                // These two turn the coordinates by the writing direction, so the checks below
                // read the same for columns and rows.
                auto along = [&](qsizetype i) { return vertical ? at[i].y() : at[i].x(); };
                auto across = [&](qsizetype i) { return vertical ? at[i].x() : at[i].y(); };
                const double em = layout.pointSize * kMmPerPoint;

                std::vector<double> pitches;
                // The two loops stay within a word. The step from surname to given name, at index
                // ns, is left out because it holds the word space and is checked on its own.
                for (qsizetype i = 1; i < ns; ++i)
                    pitches.push_back(along(i) - along(i - 1));
                for (qsizetype i = ns + 1; i < ns + ng; ++i)
                    pitches.push_back(along(i) - along(i - 1));
                // With one glyph in either word there is no pitch to measure. One em plus
                // kNameGapMost takes its place, so the word space still has something to exceed.
                const double pitch = pitches.empty() ? em * (1 + kNameGapMost) : pitches.front();
                for (double p : pitches)
                    EXPECT_NEAR(p, pitch, 0.01) << what << ": one even pitch";
                // The gap closes to a tenth of a glyph at the least, a pitch of 1.1 em. The
                // hundredth below that allows for rounding.
                EXPECT_GE(pitch, em * 1.09) << what;
                const double wordPitch = along(ns) - along(ns - 1);
                EXPECT_GT(wordPitch, pitch + 0.1) << what << ": a word space";
                // A pitch runs from glyph start to glyph start, so taking off one em leaves the
                // blank between the words.
                EXPECT_LE(wordPitch - em, 1.5 * em + 0.01) << what << ": at most a glyph and a half";
                const qsizetype honorific = ns + ng;
                EXPECT_GE(along(honorific) - along(honorific - 1), pitch) << what << ": the honorific apart";
                // The block at a size of its own, never a larger honorific: one run, one size.
                EXPECT_GT(layout.pointSize, 12.0) << what;
                if (jointShown) {
                    EXPECT_NEAR(along(honorific + 1), along(ns), 0.01) << what << ": the joint given name under the main one";
                    EXPECT_NEAR(along(honorific + 4), along(honorific), 0.01) << what << ": honorifics on one line";
                    // More than an em across the writing direction keeps the two lines from
                    // running into each other.
                    EXPECT_GT(std::abs(across(honorific + 1) - across(0)), em) << what;
                }
                // Covers the main line up to its honorific. The joint line has a position of its
                // own and is left out.
                for (qsizetype i = 1; i <= honorific; ++i)
                    EXPECT_NEAR(across(i), across(0), 0.01) << what;

                // On the page: inside its box and clear of every other object's ink.
                const QRectF ink = inkBounds(renderObjects(fonts, report.page.size(), {ReportObject(block)}));
                EXPECT_TRUE(inside(ink, block.rect)) << what << " " << ink << " in " << block.rect;
                // The card is 100 mm wide, so its axis is at 50. Vertical workplace cards are not
                // held to it.
                if (!report.isLabelSheet() && vertical && !work) {
                    EXPECT_NEAR(ink.center().x(), 50, 2) << what << ": on the card's axis";
                }
                if (!report.isLabelSheet() && !vertical) {
                    EXPECT_NEAR(ink.center().y(), block.rect.center().y(), 3) << what << ": in the middle below the address";
                }
                for (const NameBlock &other : objectsOf<NameBlock>(page)) {
                    // Names identify the blocks here, since objectsOf gave copies that cannot be
                    // compared by address.
                    if (other.name == block.name)
                        continue;
                    const QRectF otherInk = inkBounds(renderObjects(fonts, report.page.size(), {ReportObject(other)}));
                    EXPECT_FALSE(otherInk.intersects(ink)) << what << " on " << other.name.toStdString();
                }
                for (const TextBox &other : objectsOf<TextBox>(page)) {
                    const QRectF otherInk = inkBounds(renderObjects(fonts, report.page.size(), {ReportObject(other)}));
                    EXPECT_FALSE(otherInk.intersects(ink)) << what << " on " << other.name.toStdString();
                    // The ending matches both the home and the company address line, so one test
                    // serves both kinds of template.
                    if (other.name.endsWith(QStringLiteral("Jusho1")) && vertical) {
                        EXPECT_GT(ink.top(), otherInk.top() + 2) << what << ": starting lower than the address";
                    }
                }
            }
        }
    }
}

TEST_F(RenderTest, TheSenderPrintsSmallInItsCornerAndNothingWhenUnset)
{
    // A partly filled sender is the harder case: the name prints, while the marks that go with a
    // missing postal code or telephone number must still stay away.
    store::Sender nameOnly;
    nameOnly.name = QStringLiteral("山田　一郎");
    for (const QString &file : kPostcards) {
        const std::string what = file.toStdString();
        // Unset: nothing of the sender, no 〒 and no 電話 either.
        for (const store::Sender &sender : {store::Sender(), nameOnly}) {
            const PreparedReport report = prepareWith(shipped(file), {ordinaryRecord()}, sender);
            const PreparedPage page = report.pageAt(0);
            for (const ReportObject &object : page.objects) {
                const QString name = std::visit([](const auto &o) { return o.name; }, object);
                const bool printsName = name == QStringLiteral("SenderName") && !sender.isEmpty();
                // The addressee's objects are not in question here, and the name is expected to
                // print once it is set. What remains of the sender has to be blank.
                if (!isSenderObject(name) || printsName)
                    continue;
                EXPECT_TRUE(inkBounds(renderObjects(fonts, report.page.size(), {object})).isEmpty())
                    << what << " " << name.toStdString() << (sender.isEmpty() ? " with no sender" : " with a name only");
            }
        }
        // Set: in the lower corner, smaller than the addressee's name.
        const PreparedReport report = prepareWith(shipped(file), {ordinaryRecord()}, longestSender());
        const PreparedPage page = report.pageAt(0);
        // Starts null and grows by union. A null rectangle adds nothing to a union, so sender
        // objects without ink do not stretch it towards the page's corner.
        QRectF senderInk;
        // Found in a first pass over the page, because the sizes below can only be compared once
        // it is known. If no addressee block were found it would stay zero and the comparisons
        // would fail.
        double addresseeSize = 0;
        for (const ReportObject &object : page.objects) {
            const QString name = std::visit([](const auto &o) { return o.name; }, object);
            if (const auto *block = std::get_if<NameBlock>(&object); block && !isSenderObject(name))
                addresseeSize = layoutNameBlock(fonts, *block).pointSize;
            if (isSenderObject(name))
                senderInk |= inkBounds(renderObjects(fonts, report.page.size(), {object}));
        }
        for (const NameBlock &block : objectsOf<NameBlock>(page)) {
            if (isSenderObject(block.name)) {
                EXPECT_LT(layoutNameBlock(fonts, block).pointSize, addresseeSize * 0.6) << what;
            }
        }
        for (const TextBox &box : objectsOf<TextBox>(page)) {
            if (isSenderObject(box.name)) {
                EXPECT_LT(layoutText(fonts, box.text, box.style, box.rect).pointSize, addresseeSize * 0.6)
                    << what << " " << box.name.toStdString();
            }
        }
        ASSERT_FALSE(senderInk.isEmpty()) << what;
        // The card is 148 mm high, so the sender lies between 55 mm and 2 mm above the lower edge.
        EXPECT_GT(senderInk.top(), 55) << what << ": the lower part of the card";
        EXPECT_LT(senderInk.bottom(), 146) << what;
        if (file.contains(QStringLiteral("tate"))) {
            EXPECT_LT(senderInk.right(), 31) << what << ": lower left";
        } else {
            EXPECT_GT(senderInk.right(), 85) << what << ": at the right";
        }
    }
}

// Works on the plan alone, in units where a glyph is 1 long, so no font is involved and the
// positions can be worked out by hand. The first number after the lines is the room along them,
// the second the room across.
TEST(NameBlockPlan, LinesRunsAndShrink)
{
    // Takes the number of glyphs in each part. A surname of 0 makes a joint line that has a given
    // name only.
    auto runs = [](int surname, int given, int honorific) {
        return NameRuns{std::vector<double>(size_t(surname), 1.0), std::vector<double>(size_t(given), 1.0),
                        std::vector<double>(size_t(honorific), 1.0)};
    };
    // 林　健太郎 様 with room: half a glyph between glyphs, a glyph between the words.
    NameBlockPlan plan = planNameBlock({runs(1, 3, 1)}, 20, 2, 1);
    // The surname ends at 1 and a space of 1 puts the given name at 2. Three glyphs and two gaps
    // of 0.5 take 4, another space puts the honorific at 7, and its glyph ends at 8. That is below
    // 20, so nothing shrinks.
    EXPECT_DOUBLE_EQ(plan.gap, 0.5);
    EXPECT_DOUBLE_EQ(plan.lines[0].given, 2.0);
    EXPECT_DOUBLE_EQ(plan.lines[0].honorific, 2.0 + 4.0 + 1.0);
    EXPECT_DOUBLE_EQ(plan.length, 8.0);
    EXPECT_DOUBLE_EQ(plan.factor, 1.0);
    // A joint given name starts under the main one; the longer joint name moves both honorifics.
    plan = planNameBlock({runs(2, 1, 1), runs(0, 3, 1)}, 20, 4, 1);
    // The surname of two takes 2.5 with its gap, and both given names start one word space after
    // it. The joint name is 4.0 long against 1.0 for the main one, so it decides where both
    // honorifics stand.
    EXPECT_DOUBLE_EQ(plan.lines[1].given, plan.lines[0].given);
    EXPECT_DOUBLE_EQ(plan.lines[0].honorific, plan.lines[1].honorific);
    EXPECT_DOUBLE_EQ(plan.lines[1].honorific, plan.lines[1].given + 4.0 + plan.wordSpace);
    // A joint name with a surname of its own is laid out as a name.
    plan = planNameBlock({runs(2, 2, 1), runs(1, 2, 1)}, 20, 4, 1);
    // Its one-glyph surname ends at 1, so its given name follows from there and is not aligned
    // with the main line's.
    EXPECT_DOUBLE_EQ(plan.lines[1].given, 1.0 + plan.wordSpace);
    // Too long: the gap closes first, down to a tenth, then everything shrinks together.
    plan = planNameBlock({runs(4, 4, 1)}, 12, 2, 1);
    // At full spacing this name needs 5.5 + 1 + 5.5 + 1 + 1 = 14, more than the 12 there are.
    // Narrower gaps are enough to make up the difference, so the factor stays 1.
    EXPECT_LT(plan.gap, 0.5);
    EXPECT_GT(plan.gap, 0.1);
    EXPECT_NEAR(plan.length, 12.0, 1e-6);
    EXPECT_DOUBLE_EQ(plan.factor, 1.0);
    plan = planNameBlock({runs(4, 4, 2)}, 8, 2, 1);
    // Ten glyphs exceed 8 even without gaps, so the gap stops at its least and the factor does the
    // rest. The planned length is the one before shrinking, hence the product.
    EXPECT_DOUBLE_EQ(plan.gap, 0.1);
    EXPECT_NEAR(plan.length * plan.factor, 8.0, 1e-9);
    // However tight the fit, the words must stay recognisable as two.
    EXPECT_GT(plan.wordSpace, plan.gap);
    // Too many columns for the box's width: shrunk across as well.
    plan = planNameBlock({runs(1, 1, 1), runs(0, 1, 1), runs(0, 1, 1)}, 20, 2, 1);
    // Three columns of 1 with two line gaps between them have to fit into 2. There is plenty of
    // room along the lines, so the width alone sets the factor.
    EXPECT_NEAR(plan.factor, 2.0 / (3 + 2 * kNameLineGap), 1e-9);
}

TEST(NameBlockPlan, NamesSplitAtTheFirstBlank)
{
    // Full-width and ASCII blanks both split, a run of them counts as one, and blanks at the ends
    // are dropped. Later blanks stay in the given name. Without a blank the whole text is the
    // surname, as for a company.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"林　健太郎", "林", "健太郎"},  {"林 健太郎", "林", "健太郎"}, {"　林　　健太郎　", "林", "健太郎"},
        {"株式会社ハルニレ", "株式会社ハルニレ", ""}, {"", "", ""}, {"ジョン スミス ジュニア", "ジョン", "スミス ジュニア"},
    };
    for (const auto &[name, surname, given] : cases) {
        const auto [s, g] = splitName(QString::fromUtf8(name));
        EXPECT_EQ(s, QString::fromUtf8(surname)) << name;
        EXPECT_EQ(g, QString::fromUtf8(given)) << name;
    }
}

// The stamp's imprint takes the card's top left down to about 28 mm; the
// postmark falls on and around it, so the address keeps 3 mm clear of it.
TEST_F(RenderTest, HorizontalCardsKeepTheAddressClearOfTheStamp)
{
    constexpr double kStampZoneBottom = 28.0;
    for (const char *name : {"hagaki_yoko_jitaku.fr3", "hagaki_yoko_kinmusaki.fr3", "hagaki_yoko_jitaku_all.fr3",
                             "hagaki_yoko_kinmusaki_all.fr3"}) {
        const PreparedReport report = prepareWith(shipped(QString::fromLatin1(name)), {ordinaryRecord()});
        for (const TextBox &box : objectsOf<TextBox>(report.pageAt(0))) {
            if (!box.name.endsWith(QStringLiteral("Jusho1")))
                continue;
            // Measures the ink and not the box, since a box may begin higher than the text in it.
            const QRectF ink = inkBounds(renderObjects(fonts, report.page.size(), {box}));
            ASSERT_FALSE(ink.isEmpty()) << name;
            EXPECT_GE(ink.top(), kStampZoneBottom + 3) << name;
        }
    }
}

TEST_F(RenderTest, LabelsLandInTheirCells)
{
    // One record more than a sheet holds, so a second sheet with a single label is needed.
    std::vector<QMap<QString, QVariant>> rows(13, ordinaryRecord());
    for (const char *name : {"label_jitaku.fr3", "label_kinmusaki.fr3"}) {
        const PreparedReport report = prepareWith(shipped(QString::fromLatin1(name)), rows);
        ASSERT_EQ(report.pageCount(), 2);
        EXPECT_EQ(report.pageCount(11), 2); // 11 used cells and 13 labels: two sheets
        // Stops the test before the optional is read.
        ASSERT_TRUE(report.labels);
        EXPECT_EQ(report.labels->cellSize, QSizeF(83.8, 42.3));
        EXPECT_EQ(report.labels->cellsPerSheet(), 12);
        const QImage first = renderObjects(fonts, report.page.size(), report.pageAt(0).objects);
        for (int cell = 0; cell < 12; ++cell) {
            const QRectF rect = report.labels->cellRect(cell);
            EXPECT_TRUE(rect.left() >= 0 && rect.right() <= 210 && rect.top() >= 0 && rect.bottom() <= 297);
            // The search area is slightly larger than the cell, so ink spilling over an edge is
            // seen and not cut off at it.
            const QRectF ink = inkBounds(first, rect.adjusted(-1, -0.5, 1, 0.5));
            ASSERT_FALSE(ink.isEmpty()) << name << " cell " << cell;
            // Inside the cell, clear of its edges, which a die-cut never hits exactly.
            EXPECT_TRUE(inside(ink, rect.adjusted(2, 1.5, -2, -1.5))) << name << " cell " << cell << " " << ink;
        }
        const QImage second = renderObjects(fonts, report.page.size(), report.pageAt(1).objects);
        // The thirteenth label starts the new sheet in its first cell, and the cell beside it
        // stays blank.
        EXPECT_FALSE(inkBounds(second, report.labels->cellRect(0)).isEmpty());
        EXPECT_TRUE(inkBounds(second, report.labels->cellRect(1)).isEmpty());
    }
}

TEST_F(RenderTest, AMissingFontFallsBackToAJapaneseOne)
{
    // A family that is present is kept. A missing one is replaced by style: names with 明朝 or
    // Mincho in them go to the Mincho font, others and an empty name to the Gothic one. The test
    // needs both fonts on the machine.
    EXPECT_EQ(resolveFontFamily(QStringLiteral("IPAex明朝")), QStringLiteral("IPAex明朝"));
    EXPECT_EQ(resolveFontFamily(QStringLiteral("ＭＳ 明朝")), QStringLiteral("IPAexMincho"));
    EXPECT_EQ(resolveFontFamily(QStringLiteral("Hiragino Mincho ProN")), QStringLiteral("IPAexMincho"));
    EXPECT_EQ(resolveFontFamily(QStringLiteral("Meiryo UI")), QStringLiteral("IPAexGothic"));
    EXPECT_EQ(resolveFontFamily(QString()), QStringLiteral("IPAexGothic"));
    TextStyle style;
    style.fontFamily = QStringLiteral("Meiryo UI");
    const TextLayout layout = layoutText(fonts, QStringLiteral("様御中鬱"), style, QRectF(0, 0, 50, 10));
    // One run for four characters means that a single font had them all, with no further fallback
    // in between.
    ASSERT_EQ(layout.runs.size(), 1u);
    for (quint32 glyph : layout.runs.front().glyphIndexes())
        EXPECT_NE(glyph, 0u); // no empty boxes for missing glyphs
}

TEST_F(RenderTest, PdfPagesHaveTheReportsPaperSize)
{
    const PreparedReport report =
        prepareWith(shipped(QStringLiteral("hagaki_yoko_jitaku_all.fr3")), {ordinaryRecord(), ordinaryRecord(), ordinaryRecord()});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    const OutputResult written = writePdf(report, 0, fonts, path);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(written.pages, 3);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // Searches the raw bytes, which works as long as the page tree is written uncompressed. The
    // same goes for the paper sizes below.
    EXPECT_TRUE(pdf.contains("/Count 3"));
    // 100 x 148 mm, as Qt's Japanese postcard size in whole points.
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    int pages = 0;
    for (const QRegularExpressionMatch &m : mediaBox.globalMatch(QString::fromLatin1(pdf))) {
        // From points to millimetres. Whole points cause the tolerance: 100 mm are 283.46 points,
        // and 283 points are 99.84 mm.
        EXPECT_NEAR(m.captured(1).toDouble() / 72 * 25.4, 100, 0.3);
        EXPECT_NEAR(m.captured(2).toDouble() / 72 * 25.4, 148, 0.3);
        ++pages;
    }
    EXPECT_EQ(pages, 3);

    // A folder that is not there gives the system's text and leaves nothing.
    const OutputResult failed = writePdf(report, 0, fonts, dir.filePath(QStringLiteral("no/out.pdf")));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    // A cancelled run leaves no half-written file.
    const QString cancelledPath = dir.filePath(QStringLiteral("cancelled.pdf"));
    // The callback returns true to go on. It refuses once two are done, with the third page
    // outstanding, so the run stops when output already exists.
    const OutputResult cancelled = writePdf(report, 0, fonts, cancelledPath, [](int done, int) { return done < 2; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(QFile::exists(cancelledPath));
}

TEST(PageLayout, PostcardsAndA4GoToThePrinterByName)
{
    EXPECT_EQ(pageLayoutFor(shipped(QStringLiteral("hagaki_tate_jitaku.fr3")).page).pageSize().id(), QPageSize::Postcard);
    EXPECT_EQ(pageLayoutFor(shipped(QStringLiteral("label_jitaku.fr3")).page).pageSize().id(), QPageSize::A4);
    // The paper stays an upright postcard and the turn is given as an orientation, so the size
    // still matches by name. The template's margins are not passed on: the layout's are zero
    // although 10 mm are set.
    const QPageLayout landscape = pageLayoutFor(PageSetup{100, 148, Orientation::Landscape, Margins{10, 10, 10, 10}});
    EXPECT_EQ(landscape.pageSize().id(), QPageSize::Postcard);
    EXPECT_EQ(landscape.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(landscape.margins(), QMarginsF(0, 0, 0, 0));
    // A size that matches no named paper is passed on as a custom one.
    EXPECT_EQ(pageLayoutFor(PageSetup{90, 55, Orientation::Portrait, Margins{}}).pageSize().id(), QPageSize::Custom);
}

// A device that takes a few bytes and then no more, as a disk that fills up.
class FillingDevice : public QIODevice {
public:
    // Opens itself for writing, so it can be handed to writePdf at once.
    explicit FillingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    qint64 written() const { return m_written; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        // A block larger than the remaining room is refused whole, with the room left as it was.
        // The error text set here is what writePdf has to pass on.
        if (length > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= length;
        m_written += length;
        return length;
    }

private:
    qint64 m_room;
    qint64 m_written = 0;
};

TEST_F(RenderTest, APdfThatDoesNotFitIsAFailure)
{
    const PreparedReport report =
        prepareWith(shipped(QStringLiteral("hagaki_tate_jitaku_all.fr3")), {ordinaryRecord(), ordinaryRecord(), ordinaryRecord()});
    // The run with ample room comes first because its byte count gives the limits below. This
    // relies on the same report taking the same number of bytes each time.
    FillingDevice roomy(100'000'000);
    ASSERT_TRUE(writePdf(report, 0, fonts, roomy).ok);
    // Out of room at the start, halfway, and for the very last byte.
    for (const qint64 room : {qint64(0), roomy.written() / 2, roomy.written() - 1}) {
        FillingDevice device(room);
        const OutputResult result = writePdf(report, 0, fonts, device);
        EXPECT_FALSE(result.ok) << room;
        EXPECT_EQ(result.error, QStringLiteral("No space left on device")) << room;
    }
}
