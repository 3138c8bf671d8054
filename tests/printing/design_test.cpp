// The designer's logic without its window: hit testing and handles, snapping,
// the undo commands, the property descriptions and saving a template.
#include "printing/builtinreports.h"
#include "printing/design/designcommands.h"
#include "printing/design/designsession.h"
#include "printing/design/dragoperation.h"
#include "printing/design/newobjects.h"
#include "printing/design/objectproperties.h"
#include "printing/design/objectselection.h"
#include "rendertestsupport.h"
#include "printing/report.h"
#include "printing/templateformat.h"
#include "printing/templateinstall.h"
#include "tests/support/scriptedreportprompter.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFontDatabase>
#include <QFile>
#include <QTemporaryDir>

using namespace printing;

namespace {

// The content is "x" for each box made here. The typing test depends on that, since it expects "x"
// back after an undo.
TextBox text(const QString &name, const QRectF &rect)
{
    return TextBox{name, rect, QStringLiteral("x"), TextStyle{}};
}

// Asks the document afresh on each call, so it shows the state after the latest push, undo or
// redo.
QRectF rectOf(const DesignDocument &doc, int index)
{
    return objectBounds(doc.object(index));
}

} // namespace

// ---------------------------------------------------------------------------
// Hit testing and handles

TEST(DesignGeometry, AFrameAroundTheCardDoesNotCoverWhatLiesInside)
{
    // The vector is the stacking order: a later entry lies over an earlier one. objectAt answers
    // with an index into it, or -1 when nothing is hit. The frame at index 1 is thus above the
    // text at 0, and only its missing fill lets the text be hit.
    const std::vector<ReportObject> objects{
        text(QStringLiteral("Simei"), QRectF(40, 30, 20, 80)),
        Rectangle{QStringLiteral("Frame"), QRectF(5, 5, 90, 138), 0.5, Qt::black, Qt::transparent},
        Line{QStringLiteral("Rule"), QPointF(10, 120), QPointF(90, 120), 0.2, Qt::black},
    };
    // How far from a line a point may be and still hit it. At x 5.3 the point is 0.3 from the
    // frame's left edge at 5, a hit. At y 120.4 it is 0.4 from the rule at 120, a hit, while at
    // 121 it is 1 away, a miss.
    const double tolerance = 0.5;
    struct Case {
        QPointF point;
        int expected;
    } cases[] = {
        {{50, 50}, 0},     // inside the text, under the unfilled frame
        {{20, 50}, -1},    // inside the frame, on nothing
        {{5.3, 50}, 1},    // on the frame's line
        {{50, 120.4}, 2},  // near the rule
        {{50, 121}, -1},   // too far from it
        {{-3, -3}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(objectAt(objects, c.point, tolerance), c.expected) << c.point.x() << "," << c.point.y();

    // Filled, the rectangle is hit anywhere, and lies over the text.
    std::vector<ReportObject> filled = objects;
    // Nothing but the fill changes, so the answer at (50, 50) moves from 0 to 1 for that reason
    // alone.
    std::get<Rectangle>(filled[1]).fill = QColor(Qt::yellow);
    EXPECT_EQ(objectAt(filled, QPointF(50, 50), tolerance), 1);
}

TEST(DesignGeometry, HandlesResizeFromTheEdgesTheyHold)
{
    // Spans 10 to 30 across and 10 to 20 down. The edges a handle does not hold keep these values:
    // TopLeft dragged to (12, 12) leaves right 30 and bottom 20, hence 18 by 8.
    const QRectF box(10, 10, 20, 10);
    struct Case {
        Handle handle;
        // The place the handle is dragged to, not a distance. Left dragged to x 50 would pass the
        // right edge at 30, so it stops at 29, which leaves the minimum width of 1.
        QPointF to;
        QRectF expected;
    } cases[] = {
        {Handle::BottomRight, {35, 25}, QRectF(10, 10, 25, 15)},
        {Handle::Right, {35, 99}, QRectF(10, 10, 25, 10)},      // the other axis stays
        {Handle::Top, {0, 5}, QRectF(10, 5, 20, 15)},
        {Handle::TopLeft, {12, 12}, QRectF(12, 12, 18, 8)},
        {Handle::Left, {50, 0}, QRectF(29, 10, 1, 10)},         // never inside out, never below the minimum
        {Handle::Bottom, {0, 0}, QRectF(10, 10, 20, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resizedRect(box, c.handle, c.to), c.expected) << int(c.handle);

    // Handles sit at the corners and at the middles of the edges. (30.2, 20.1) is 0.2 and 0.1 off
    // the bottom right corner, within the tolerance. (20, 10) is the middle of the top edge. (20,
    // 15) is the centre, 5 from the nearest handle, so it gives None.
    const ReportObject t = text(QStringLiteral("t"), box);
    EXPECT_EQ(handleAt(t, QPointF(30.2, 20.1), 0.5), Handle::BottomRight);
    EXPECT_EQ(handleAt(t, QPointF(20, 10), 0.5), Handle::Top);
    EXPECT_EQ(handleAt(t, QPointF(20, 15), 0.5), Handle::None);
    // A line is held by its two ends, not by the handles of its bounds: (10, 5) is also the bottom
    // right corner of those bounds, yet the answer is LineEnd.
    const ReportObject line = Line{QString(), QPointF(0, 0), QPointF(10, 5), 0.2, Qt::black};
    EXPECT_EQ(handleAt(line, QPointF(10, 5), 0.5), Handle::LineEnd);
    EXPECT_EQ(std::get<Line>(resized(line, Handle::LineStart, QPointF(2, 2))).from, QPointF(2, 2));
}

TEST(DesignGeometry, APostalRowKeepsItsSpacingInProportionWhenResized)
{
    PostalCodeBoxes row;
    // Left edges of boxes 5 wide, so the row ends at 14 + 5 = 19. Doubling the width to 38 doubles
    // the distances as well as the boxes: 100 + 7 × 2 = 114 and 100 + 14 × 2 = 128, each box 10
    // wide. The height does not follow this factor but is taken from the new bounds.
    row.boxLefts = {0, 7, 14};
    row.top = 10;
    row.boxSize = QSizeF(5, 8);
    // 19 mm wide; made 38 mm wide and 10 mm high.
    const auto scaled = std::get<PostalCodeBoxes>(withBounds(row, QRectF(100, 20, 38, 10)));
    EXPECT_EQ(scaled.boxLefts, (std::vector<double>{100, 114, 128}));
    EXPECT_DOUBLE_EQ(scaled.boxSize.width(), 10);
    EXPECT_DOUBLE_EQ(scaled.boxSize.height(), 10);
    EXPECT_DOUBLE_EQ(scaled.top, 20);
    // The bounds are worked out from the left edges and the box size, 100 to 128 + 10 = 138.
    // Getting the requested rectangle back shows that withBounds and boundingRect agree.
    EXPECT_EQ(scaled.boundingRect(), QRectF(100, 20, 38, 10));
}

// ---------------------------------------------------------------------------
// Snapping and guides

TEST(DesignSnapping, GuidesCatchWithinTheThresholdElseTheGrid)
{
    SnapTargets targets;
    targets.area = QRectF(0, 0, 100, 148); // centre lines x 50, y 74
    targets.objects = {QRectF(10, 100, 30, 10)};
    // Being off the grid shows that the resulting position is rounded, not the offset. 20.3 + 3.4
    // = 23.7 goes to 24, an offset of 3.7; rounding the offset to 3 would leave the box at 23.3.
    const QRectF box(20.3, 20.3, 10, 6); // off the grid
    SnapSettings on;
    on.threshold = 1.0;
    // Each setting is a copy of the one before with one more kind of snapping switched off, so the
    // cases differ in nothing else.
    SnapSettings gridOnly = on;
    gridOnly.toGuides = false;
    SnapSettings off = gridOnly;
    off.toGrid = false;

    struct Case {
        const char *what;
        // Both this and the expected value are offsets from where the box was, which is why the
        // latter are written as target minus 20.3. The two axes snap separately: with the centre
        // caught at x 50, y still goes to the grid, and the guide count is 1.
        QPointF offset;
        SnapSettings settings;
        QPointF expected;
        int guides;
    } cases[] = {
        {"grid: the corner to whole millimetres", {3.4, 4.1}, gridOnly, {24 - 20.3, 24 - 20.3}, 0},
        {"nothing at all", {3.4, 4.1}, off, {3.4, 4.1}, 0},
        // centre x 25.3 + 24.4 = 49.7, 0.3 from the page centre
        {"centre to the page centre", {24.4, 4.1}, on, {24.7, 24 - 20.3}, 1},
        // left 20.3 - 9.6 = 10.7, 0.7 from the other object's left edge at 10
        {"left edge to another object's", {-10.3, 4.1}, on, {-10.3, 24 - 20.3}, 1},
        // bottom 26.3 + 73.4 = 99.7, 0.3 from the other object's top at 100
        {"bottom to another object's top", {3.4, 73.4}, on, {24 - 20.3, 73.7}, 1},
        {"guides too far: the grid", {17.0, 4.1}, on, {37 - 20.3, 24 - 20.3}, 0},
    };
    for (const Case &c : cases) {
        const SnapResult r = snapMove(box, c.offset, targets, c.settings);
        // Values such as 24 - 20.3 are not exact in floating point, so the offsets are compared
        // with a small tolerance.
        EXPECT_NEAR(r.offset.x(), c.expected.x(), 1e-9) << c.what;
        EXPECT_NEAR(r.offset.y(), c.expected.y(), 1e-9) << c.what;
        EXPECT_EQ(int(r.guides.size()), c.guides) << c.what;
    }

    // The guide met runs along the page centre, spanning the moved box.
    const SnapResult centred = snapMove(box, QPointF(24.4, 50), targets, on);
    ASSERT_FALSE(centred.guides.empty());
    EXPECT_EQ(centred.guides.front().orientation, Qt::Vertical);
    EXPECT_DOUBLE_EQ(centred.guides.front().position, 50);

    // A dragged handle snaps on its own axis only.
    const PointSnap right = snapPoint(QPointF(39.6, 71.2), Qt::Horizontal, targets, on);
    EXPECT_DOUBLE_EQ(right.point.x(), 40); // the other object's right edge
    EXPECT_DOUBLE_EQ(right.point.y(), 71.2);
}

TEST(DesignSnapping, ADragPlacesFromWhereItStartedWithoutDriftingOnTheGrid)
{
    ReportDefinition def;
    def.page.margins = Margins{0, 0, 0, 0};
    def.objects = {text(QStringLiteral("a"), QRectF(10, 10, 20, 10)), text(QStringLiteral("b"), QRectF(60, 60, 20, 10))};
    DesignDocument doc(def);
    // The pointer is pressed 5 mm inside the object. The operation takes its start from the
    // document here, and each later step is worked out from that start and the pointer's present
    // place, so the steps may come in any number.
    const DragOperation drag = DragOperation::move(doc, {0}, QPointF(15, 15));
    SnapSettings settings;
    settings.toGuides = false;
    // Small steps of the pointer never add up to more than where it is.
    for (int i = 0; i <= 20; ++i) {
        // The offset grows to 20 × 0.13 = 2.6, so the left edge ends at 12.6, rounded to 13. Were
        // each step rounded from the step before, 0.13 would be lost each time and the object
        // would never leave 10.
        const double x = 15 + i * 0.13;
        const auto step = drag.to(QPointF(x, 15), settings);
        EXPECT_DOUBLE_EQ(objectBounds(step.objects.front()).left(), std::round(10 + i * 0.13)) << x;
    }
    // The move above was computed but not put into the document, so this starts from the original
    // 20 by 10 box. The corner goes to (41.2, 25.7), snapped to (41, 26), which makes the box 31
    // by 16.
    const DragOperation resize = DragOperation::resize(doc, 0, Handle::BottomRight, QPointF(30, 20));
    EXPECT_EQ(objectBounds(resize.to(QPointF(41.2, 25.7), settings).objects.front()), QRectF(10, 10, 31, 16));
}

// ---------------------------------------------------------------------------
// Commands

TEST(DesignCommands, DragStepsMergeIntoOneUndoAndAStepBackToTheStartLeavesNothing)
{
    ReportDefinition def;
    // The definition keeps the starting objects, since the document works on its own state. The
    // steps below are built from it and compared with it.
    def.objects = {text(QStringLiteral("a"), QRectF(0, 0, 10, 10)), text(QStringLiteral("b"), QRectF(20, 0, 10, 10))};
    DesignDocument doc(def);
    QUndoStack &stack = doc.undoStack();

    // One drag (key 7): three steps, one command.
    for (double x : {1.0, 2.0, 3.0})
        stack.push(new MoveObjectsCommand(doc, {0}, {translated(def.objects[0], QPointF(x, 0))}, 7));
    // Each step was built from the original object, not from the one already moved, so the merged
    // command takes the last state: the left edge is at 3, not at 1 + 2 + 3 = 6.
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(rectOf(doc, 0).left(), 3);
    // Another drag of the same object is its own step.
    stack.push(MoveObjectsCommand::by(doc, {0}, QPointF(0, 5), 8));
    // The object is the same but the key is 8 and not 7, and the key decides whether commands
    // merge. Unlike the steps above, by() moves the object from where it now is.
    EXPECT_EQ(stack.count(), 2);
    stack.undo();
    EXPECT_EQ(rectOf(doc, 0).topLeft(), QPointF(3, 0));
    stack.undo();
    EXPECT_EQ(rectOf(doc, 0).topLeft(), QPointF(0, 0));
    stack.redo();
    EXPECT_EQ(rectOf(doc, 0).topLeft(), QPointF(3, 0));

    // A drag that ends where it began leaves no step behind.
    const int before = stack.index();
    stack.push(MoveObjectsCommand::by(doc, {1}, QPointF(4, 4), 9));
    // Carries the object as it was before the drag. Merged into the command above it leaves no
    // change, and that takes the command off the stack.
    stack.push(new MoveObjectsCommand(doc, {1}, {def.objects[1]}, 9));
    EXPECT_EQ(stack.count(), before);
    EXPECT_EQ(rectOf(doc, 1), QRectF(20, 0, 10, 10));

    // Without a key nothing merges.
    stack.push(MoveObjectsCommand::by(doc, {1}, QPointF(1, 0)));
    stack.push(MoveObjectsCommand::by(doc, {1}, QPointF(1, 0)));
    // The two moves are alike and touch the same object, yet stay two steps.
    EXPECT_EQ(stack.count(), before + 2);
}

TEST(DesignCommands, RemovingAndRestoringKeepsTheStackingOrderAndTheSelectionFollows)
{
    ReportDefinition def;
    for (const char *name : {"a", "b", "c", "d"})
        def.objects.push_back(text(QString::fromLatin1(name), QRectF()));
    DesignDocument doc(def);
    // The selection is made from the document and follows its changes by itself: nothing below
    // tells it about a removal or an undo.
    ObjectSelection selection(doc);
    selection.set({3});
    // Both indices count in the list as it is before the removal. Taking out "c" at 2 and "a" at 0
    // leaves "b" and "d", so the selected "d" goes from 3 to 1.
    doc.undoStack().push(new RemoveObjectsCommand(doc, {2, 0}));
    EXPECT_EQ(doc.objectCount(), 2);
    EXPECT_EQ(selection.indices(), std::vector<int>{1}); // "d" moved down
    doc.undoStack().undo();
    // Comparing the whole list shows that "a" and "c" came back to their old places and were not
    // just appended.
    EXPECT_EQ(doc.definition().objects, def.objects);
    EXPECT_EQ(selection.indices(), std::vector<int>{3});

    selection.set({1});
    // The selected object itself goes. "c" moves into index 1, and the selection must become empty
    // instead of passing on to it.
    doc.undoStack().push(new RemoveObjectsCommand(doc, {1}));
    EXPECT_TRUE(selection.isEmpty());

    auto *add = new AddObjectsCommand(doc, {text(QStringLiteral("e"), QRectF())}, QStringLiteral("追加"));
    // The command knows its indices before it is pushed. "a", "c" and "d" are left, so the new
    // object gets index 3, on top of them.
    EXPECT_EQ(add->indices(), std::vector<int>{3});
    doc.undoStack().push(add);
    EXPECT_EQ(objectName(doc.object(3)), QStringLiteral("e"));
    // Moves the object from index 3 to 0, below the others. Undo must take it from 0 back to 3,
    // the reverse pair of indices.
    doc.undoStack().push(new RestackObjectCommand(doc, 3, 0, QStringLiteral("最背面へ移動")));
    EXPECT_EQ(objectName(doc.object(0)), QStringLiteral("e"));
    doc.undoStack().undo();
    EXPECT_EQ(objectName(doc.object(3)), QStringLiteral("e"));
}

TEST(DesignCommands, TypingInOneFieldIsOneStepAndSettingsUndoToo)
{
    ReportDefinition def;
    def.objects = {text(QStringLiteral("a"), QRectF())};
    DesignDocument doc(def);
    QUndoStack &stack = doc.undoStack();
    for (const char *typed : {"[", "[f", "[fr"}) {
        // Built from the document's present object, so it holds what was typed before. The pushes
        // share key 3 and merge.
        const ReportObject after = withObjectProperty(doc.object(0), QStringLiteral("text"), QString::fromLatin1(typed));
        stack.push(new ChangePropertyCommand(doc, {0}, {after}, QStringLiteral("text"), QStringLiteral("テキスト"), 3));
    }
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("テキストの変更"));
    // One undo passes over "[f" and "[" and returns to the text from before the first key press.
    stack.undo();
    EXPECT_EQ(std::get<TextBox>(doc.object(0)).text, QStringLiteral("x"));

    // A changed copy; the document keeps its own settings until the command is pushed.
    const ReportSettings landscape =
        withSettingsProperty(doc.settings(), QStringLiteral("orientation"), QStringLiteral("landscape"));
    stack.push(new ChangeSettingsCommand(doc, landscape, QStringLiteral("向き")));
    // The size follows the orientation, so 210 × 297 reads as 297 × 210 without the paper itself
    // being set.
    EXPECT_EQ(doc.definition().page.size(), QSizeF(297, 210));
    stack.undo();
    EXPECT_EQ(doc.definition().page.size(), QSizeF(210, 297));
}

// ---------------------------------------------------------------------------
// Properties

TEST(DesignProperties, EveryPropertyReadsBackWhatItSets)
{
    // Each property set to its own value leaves every object as it was; a
    // schema whose getter and setter disagree shows up here.
    PostalCodeBoxes postal;
    postal.boxLefts = {44.3, 51.3};
    ReportDefinition labels;
    // Gives this definition a label sheet, so that the label properties, which are listed only
    // when there is one, go through the loop as well.
    labels.labels = defaultLabelSheet(labels.page);
    // The coordinates 1, 2, 3, 4 all differ on purpose of the check: a getter that mixed up width
    // and height would hand back 4 for 3, and the object would no longer be equal.
    const std::vector<ReportObject> objects{
        text(QStringLiteral("t"), QRectF(1, 2, 3, 4)), postal,
        Picture{QStringLiteral("p"), QRectF(1, 2, 3, 4), QStringLiteral("[frxDBDatasetGazou.\"Gazou\"]"), QString(), true, {}},
        Line{QStringLiteral("l"), QPointF(1, 2), QPointF(3, 4), 0.3, Qt::red},
        Rectangle{QStringLiteral("r"), QRectF(1, 2, 3, 4), 0.2, Qt::black, Qt::transparent}};
    for (const ReportObject &object : objects) {
        for (const PropertyInfo &info : objectProperties(object)) {
            const QVariant value = objectProperty(object, info.key);
            // Stops here because a value that does not fit leaves the object unchanged, so an
            // invalid one could pass the comparison below without having tested anything.
            ASSERT_TRUE(value.isValid()) << info.key.toStdString();
            EXPECT_EQ(withObjectProperty(object, info.key, value), object) << info.key.toStdString();
        }
    }
    for (const ReportSettings &settings : {settingsOf(ReportDefinition{}), settingsOf(labels)}) {
        for (const PropertyInfo &info : settingsProperties(settings))
            EXPECT_EQ(withSettingsProperty(settings, info.key, settingsProperty(settings, info.key)), settings)
                << info.key.toStdString();
    }
}

TEST(DesignProperties, ValuesThatDoNotFitLeaveTheObjectAsItIs)
{
    PostalCodeBoxes postal;
    postal.boxLefts = {1, 2};
    const ReportObject t = text(QStringLiteral("t"), QRectF(1, 2, 3, 4));
    struct Case {
        ReportObject object;
        const char *key;
        QVariant value;
        // A refused value gives no error, it just returns an equal object. Comparing before and
        // after is therefore how a refusal is seen.
        bool changes;
    } cases[] = {
        {t, "size", QStringLiteral("大きい"), false},
        {t, "size", 0.0, false},
        {t, "size", 12.5, true},
        {t, "width", -1.0, false},
        {t, "writing", QStringLiteral("diagonal"), false},
        {t, "writing", QStringLiteral("vertical"), true},
        {t, "font", QStringLiteral("  "), false},
        {t, "color", QColor(Qt::transparent), false}, // text needs a colour
        {postal, "lefts", QStringLiteral("44.3 51.3、58.3"), true},
        {postal, "lefts", QStringLiteral("44.3 x"), false},
        {postal, "lefts", QString(), false},
        {Rectangle{}, "fill", QColor(Qt::transparent), false}, // already none
        {Rectangle{}, "fill", QColor(Qt::yellow), true},
    };
    for (const Case &c : cases) {
        const ReportObject after = withObjectProperty(c.object, QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(after != c.object, c.changes) << c.key << " " << c.value.toString().toStdString();
    }
    // A space and a Japanese comma both separate the numbers. The list is taken whole or not at
    // all: "44.3 x" above changes nothing, and does not leave a row with the one readable number.
    const auto lefts = std::get<PostalCodeBoxes>(withObjectProperty(postal, QStringLiteral("lefts"), QStringLiteral("44.3 51.3、58.3")));
    EXPECT_EQ(lefts.boxLefts, (std::vector<double>{44.3, 51.3, 58.3}));
}

TEST(DesignProperties, ABoxTurnedToTheOtherWritingTurnsItsShapeWithIt)
{
    // Sets the writing straight in the style. Through withObjectProperty the box might be turned
    // already, and the cases would not start from the rectangle they name.
    const auto boxIn = [](Writing writing, const QRectF &rect) {
        TextBox box = text(QStringLiteral("t"), rect);
        box.style.writing = writing;
        return box;
    };
    // The sides are swapped when the writing really changes and the box is longer along the old
    // direction than along the new one. The top left corner stays: 50 by 8 at (10, 20) becomes 8
    // by 50 at (10, 20).
    struct Case {
        const char *what;
        Writing from;
        QRectF rect;
        const char *to;
        QRectF expected;
    } cases[] = {
        {"a new one-line box written vertically", Writing::Horizontal, QRectF(10, 20, 50, 8), "vertical",
         QRectF(10, 20, 8, 50)},
        {"a tall box written horizontally", Writing::Vertical, QRectF(10, 20, 8, 50), "horizontal",
         QRectF(10, 20, 50, 8)},
        {"already tall: kept", Writing::Horizontal, QRectF(10, 20, 20, 80), "vertical", QRectF(10, 20, 20, 80)},
        {"already wide: kept", Writing::Vertical, QRectF(10, 20, 60, 20), "horizontal", QRectF(10, 20, 60, 20)},
        {"square: kept", Writing::Horizontal, QRectF(10, 20, 30, 30), "vertical", QRectF(10, 20, 30, 30)},
        {"the same writing again: kept", Writing::Horizontal, QRectF(10, 20, 50, 8), "horizontal",
         QRectF(10, 20, 50, 8)},
        {"a writing that is none: kept", Writing::Horizontal, QRectF(10, 20, 50, 8), "diagonal", QRectF(10, 20, 50, 8)},
    };
    for (const Case &c : cases) {
        const ReportObject after =
            withObjectProperty(boxIn(c.from, c.rect), QStringLiteral("writing"), QString::fromLatin1(c.to));
        EXPECT_EQ(objectBounds(after), c.expected) << c.what;
    }
}

TEST(DesignCommands, TurningABoxToVerticalAndItsShapeUndoAsOneStep)
{
    ReportDefinition def;
    // The boxes differ in size, so each has to be turned by its own measures: 50 by 8 becomes 8 by
    // 50, and 40 by 6 becomes 6 by 40.
    def.objects = {text(QStringLiteral("a"), QRectF(10, 20, 50, 8)), text(QStringLiteral("b"), QRectF(10, 40, 40, 6))};
    DesignDocument doc(def);
    std::vector<ReportObject> after;
    for (int i : {0, 1})
        after.push_back(withObjectProperty(doc.object(i), QStringLiteral("writing"), QStringLiteral("vertical")));
    // The command gets whole objects, so the new rectangles travel with the writing although the
    // property named is "writing" alone. That is why one undo brings back both.
    doc.undoStack().push(new ChangePropertyCommand(doc, {0, 1}, after, QStringLiteral("writing"), QStringLiteral("書き方")));
    EXPECT_EQ(doc.undoStack().count(), 1);
    EXPECT_EQ(rectOf(doc, 0), QRectF(10, 20, 8, 50));
    EXPECT_EQ(rectOf(doc, 1), QRectF(10, 40, 6, 40));
    EXPECT_EQ(std::get<TextBox>(doc.object(1)).style.writing, Writing::Vertical);
    doc.undoStack().undo();
    EXPECT_EQ(doc.definition().objects, def.objects);
    doc.undoStack().redo();
    EXPECT_EQ(rectOf(doc, 0), QRectF(10, 20, 8, 50));
}

TEST(DesignProperties, PageSettings)
{
    const ReportSettings a4 = settingsOf(ReportDefinition{});
    EXPECT_EQ(settingsProperty(a4, QStringLiteral("paper")).toString(), QStringLiteral("A4"));
    const ReportSettings card = withSettingsProperty(a4, QStringLiteral("paper"), QStringLiteral("Postcard"));
    EXPECT_EQ(card.page.size(), QSizeF(100, 148));
    // A width of 111 with the height of A4 fits no named paper, so the paper reads as custom
    // although nothing set it to that.
    EXPECT_EQ(settingsProperty(withSettingsProperty(a4, QStringLiteral("paperWidth"), 111.0), QStringLiteral("paper")).toString(),
              QStringLiteral("custom"));
    // A source that is not known is refused, and the settings come back equal.
    EXPECT_EQ(withSettingsProperty(a4, QStringLiteral("mainSource"), QStringLiteral("frxNothing")), a4);

    // A4 becomes the common 12-label sheet; its label properties appear.
    const ReportSettings sheet = withSettingsProperty(a4, QStringLiteral("labels"), true);
    // Must hold before the optional is dereferenced below.
    ASSERT_TRUE(sheet.labels);
    // Cells 83.8 wide fit twice across 210 mm (167.6; three would need 251.4), so twelve of them
    // make six rows, 253.8 of the 297 mm.
    EXPECT_EQ(sheet.labels->cellsPerSheet(), 12);
    EXPECT_EQ(sheet.labels->cellSize, QSizeF(83.8, 42.3));
    EXPECT_GT(settingsProperties(sheet).size(), settingsProperties(a4).size());
    EXPECT_FALSE(withSettingsProperty(sheet, QStringLiteral("labels"), false).labels);
    EXPECT_EQ(withSettingsProperty(sheet, QStringLiteral("columns"), 3).labels->columns, 3);
    // A sheet needs at least one column. Zero is refused, and the rest of the sheet stays as it
    // was.
    EXPECT_EQ(withSettingsProperty(sheet, QStringLiteral("columns"), 0), sheet);
}

TEST(DesignNewObjects, StartWithTheDesignerDefaults)
{
    ReportDefinition def = newReportDefinition();
    EXPECT_EQ(def.page.size(), QSizeF(210, 297));
    EXPECT_EQ(def.page.orientation, Orientation::Portrait);
    EXPECT_EQ(def.page.margins, (Margins{10, 10, 10, 10}));
    // Reads the definition to choose a name but does not add the object. The caller does that, and
    // until then the next object would be called Text1 again.
    const auto box = std::get<TextBox>(newObject(ObjectKind::Text, def, QPointF(5, 5)));
    EXPECT_EQ(box.style.fontFamily, QStringLiteral("Meiryo UI"));
    EXPECT_EQ(box.style.pointSize, 11);
    EXPECT_EQ(box.style.color, QColor(Qt::black));
    EXPECT_EQ(box.name, QStringLiteral("Text1"));
    // Linux has no Meiryo UI: the text prints in a Japanese sans.
    const QString printed = resolveFontFamily(box.style.fontFamily);
    // Which family is found depends on the fonts installed, so the test asks for its properties
    // and not for a name.
    EXPECT_TRUE(QFontDatabase::writingSystems(printed).contains(QFontDatabase::Japanese)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Mincho"))) << printed.toStdString();
    def.objects.push_back(box);
    EXPECT_EQ(objectName(newObject(ObjectKind::Text, def, QPointF())), QStringLiteral("Text2"));
    // The next one added at the same place goes beside it, not on it.
    EXPECT_EQ(freePlace(def, QPointF(5, 5)), QPointF(10, 10));
    // (30, 5) lies on the text box that starts at (5, 5) and is returned all the same: freePlace
    // steps aside for an object starting at the point, not for one covering it.
    EXPECT_EQ(freePlace(def, QPointF(30, 5)), QPointF(30, 5));

    // On plain A4 a postal-code row draws its own frame.
    EXPECT_TRUE(std::get<PostalCodeBoxes>(newObject(ObjectKind::PostalCode, def, QPointF(5, 5))).drawFrames);
    // On an upright postcard with margins it lands in the printed frame.
    def.page.paperWidth = 100;
    def.page.paperHeight = 148;
    // The point (50, 50) has no say here, as the checks below show: the printed frame decides
    // where the row goes.
    const auto postal = std::get<PostalCodeBoxes>(newObject(ObjectKind::PostalCode, def, QPointF(50, 50)));
    EXPECT_FALSE(postal.drawFrames);
    ASSERT_EQ(postal.boxLefts.size(), 7u);
    // Objects are measured from the margins and the printed frame from the edge of the paper, so
    // the 10 mm margin is added before comparing. The row itself starts at 34.3 and 2.0.
    EXPECT_NEAR(postal.boxLefts.front() + 10, 44.3, 1e-9);
    EXPECT_NEAR(postal.top + 10, 12.0, 1e-9);
    EXPECT_EQ(postalFrameOn(def.page).size(), 7);
    def.page.orientation = Orientation::Landscape;
    EXPECT_TRUE(postalFrameOn(def.page).isEmpty());
}

namespace {

// Strict comparisons, so rectangles that merely share an edge do not overlap. Unlike
// QRectF::intersects this also works for a level line, whose bounds have no height: at y 8 it
// overlaps a box from 5 to 13.
bool overlapping(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Containment that takes a line's bounds, which have no area, too.
bool liesWithin(const QRectF &area, const QRectF &r)
{
    // Touching the border still counts as inside, as for a box placed at (0, 0).
    return area.left() <= r.left() && r.right() <= area.right() && area.top() <= r.top() && r.bottom() <= area.bottom();
}

} // namespace

TEST(DesignNewObjects, ANewObjectGoesWhereItHidesNothing)
{
    ReportDefinition def = newReportDefinition(); // A4, 190 × 277 mm inside the margins
    const QPointF at(5, 5);
    // Returns where a new text would go and adds nothing, so the same definition can be asked
    // again after a change. A new text is 50 by 8, the size in the expected rectangles.
    const auto placedText = [&](const ReportDefinition &d) { return objectBounds(placedNewObject(ObjectKind::Text, d, at)); };

    // Nothing there: at the point.
    EXPECT_EQ(placedText(def), QRectF(5, 5, 50, 8));
    // A box at the point: beside it on the same row, a millimetre clear.
    def.objects = {text(QStringLiteral("a"), QRectF(5, 5, 50, 8))};
    // The box ends at 5 + 50 = 55, and one millimetre more gives 56.
    EXPECT_EQ(placedText(def), QRectF(56, 5, 50, 8));
    // The row taken as far as the right edge: the next row clear of it.
    def.objects.push_back(text(QStringLiteral("b"), QRectF(50, 5, 140, 8)));
    // "b" reaches 50 + 140 = 190, the right edge, so nothing fits beside it. The next row starts
    // at 5 + 8 + 1 = 14, again at the x of the point.
    EXPECT_EQ(placedText(def), QRectF(5, 14, 50, 8));
    // An unfilled frame around the page takes only its edges; filled, all of it.
    ReportDefinition framed = newReportDefinition();
    framed.objects = {Rectangle{QStringLiteral("Frame"), QRectF(0, 0, 190, 277), 0.5, Qt::black, Qt::transparent}};
    EXPECT_EQ(placedText(framed), QRectF(5, 5, 50, 8));
    // Now the rectangle covers the whole printable area and no place is clear.
    std::get<Rectangle>(framed.objects[0]).fill = QColor(Qt::yellow);
    // ... and with no room left, it steps aside from the point as before.
    EXPECT_EQ(placedText(framed), QRectF(5, 5, 50, 8));
    // An object now starts at the point itself, so the fallback moves on by 5 mm both ways, as
    // freePlace does.
    framed.objects.push_back(text(QStringLiteral("Text1"), QRectF(5, 5, 50, 8)));
    EXPECT_EQ(placedText(framed), QRectF(10, 10, 50, 8));
    // Room only above the point: found there.
    ReportDefinition above = newReportDefinition();
    above.objects = {Rectangle{QStringLiteral("Lower"), QRectF(0, 20, 190, 257), 0.2, Qt::black, Qt::yellow}};
    // From y 30 down everything is covered. The strip above is 20 high and takes the 8 mm box,
    // found from its top left corner and not from the x of the point.
    EXPECT_EQ(objectBounds(placedNewObject(ObjectKind::Text, above, QPointF(5, 30))), QRectF(0, 0, 50, 8));
    // A line lying across the point is stepped over too.
    ReportDefinition ruled = newReportDefinition();
    ruled.objects = {Line{QStringLiteral("Rule"), QPointF(0, 8), QPointF(190, 8), 0.2, Qt::black}};
    // The box would reach from 5 to 13, across the line at 8. One millimetre below the line is 9.
    EXPECT_EQ(placedText(ruled), QRectF(5, 9, 50, 8));

    // Every kind added one after another on a shipped postcard: each clear of all
    // the others and inside the printable area; the postal row in the printed frame.
    const TemplateReadResult card = parseTemplate(shippedTemplate(QStringLiteral("hagaki_yoko_jitaku.fr3")),
                                                  QStringLiteral("hagaki_yoko_jitaku.fr3"));
    ASSERT_TRUE(card.definition);
    ReportDefinition d = *card.definition;
    // The addressee's block takes the middle of the card; the rest is the test's room.
    std::erase_if(d.objects, [](const ReportObject &o) { return std::holds_alternative<NameBlock>(o); });
    // Starts at (0, 0) because the objects are measured from the margins; only the size of the
    // printable area is needed.
    const QRectF printable(QPointF(), d.page.printableArea().size());
    // Text comes twice, so the second one has to keep clear of an object of its own kind.
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Picture, ObjectKind::Line, ObjectKind::Rectangle, ObjectKind::Text}) {
        const ReportObject added = placedNewObject(kind, d, at);
        const QRectF bounds = objectBounds(added);
        EXPECT_TRUE(liesWithin(printable, bounds)) << objectName(added).toStdString();
        for (const ReportObject &other : d.objects) {
            const auto *frame = std::get_if<Rectangle>(&other);
            // Follows the rule used for placing: an unfilled rectangle is no obstacle inside, and
            // without this test a frame around the card would fail every object.
            if (frame && frame->fill.alpha() == 0)
                continue; // its inside is free
            EXPECT_FALSE(overlapping(bounds, objectBounds(other)))
                << objectName(added).toStdString() << " on " << objectName(other).toStdString();
        }
        // Added before the next round, so that each placement has the earlier ones to avoid.
        d.objects.push_back(added);
    }
    ReportDefinition upright = newReportDefinition();
    upright.page.paperWidth = 100;
    upright.page.paperHeight = 148;
    // Lies across the printed frame, where the row starts at (34.3, 2). The row goes there even
    // so: for a postal code the frame comes before keeping clear of others.
    upright.objects = {text(QStringLiteral("a"), QRectF(30, 0, 50, 8))};
    const auto postal = std::get<PostalCodeBoxes>(placedNewObject(ObjectKind::PostalCode, upright, at));
    EXPECT_FALSE(postal.drawFrames);
    EXPECT_NEAR(postal.top + 10, kPostalFrameTop, 1e-9);
}

// ---------------------------------------------------------------------------
// Saving

namespace {

// Members are built in the order they are declared. The report is given the book's sources and the
// fonts, so both must stay above it.
struct SessionFixture {
    TestProfile profile;
    QTemporaryDir dir;
    FontCache fonts;
    FakeAddressBook book{{}};
    Report report{QStringLiteral("frxReport1"), ReportDefinition{}, book.sources, fonts};
    ScriptedReportPrompter prompter;

    QString put(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The file is closed, and its content written out, when it goes out of scope here, so the
        // caller can load the path at once.
        return path;
    }
};

// The data is fixed, so two definitions printed through this can be compared pixel by pixel.
std::vector<QImage> renderAll(const ReportDefinition &def, FontCache &fonts)
{
    const QMap<QString, QVariant> record{{QStringLiteral("Simei"), QStringLiteral("山田太郎")},
                                         {QStringLiteral("SimeiKeisho"), QStringLiteral("様")},
                                         {QStringLiteral("Renmei"), QStringLiteral("花子")},
                                         {QStringLiteral("RenmeiKeisho"), QStringLiteral("様")},
                                         {QStringLiteral("Jusho1"), QStringLiteral("東京都千代田区千代田1-1")},
                                         {QStringLiteral("Jusho2"), QStringLiteral("パレス101号")},
                                         {QStringLiteral("YubinBango"), QStringLiteral("100-0001")},
                                         {QStringLiteral("Kaishamei"), QStringLiteral("株式会社ハルニレ")},
                                         {QStringLiteral("KaishaJusho1"), QStringLiteral("札幌市中央区北1条西2-3")},
                                         {QStringLiteral("KaishaYubin"), QStringLiteral("060-0001")}};
    // Three records, so that a template is run over more than one.
    FakeAddressBook book({record, record, record});
    const PreparedReport prepared = prepareReport(def, book.sources).report;
    std::vector<QImage> pages;
    for (int i = 0; i < prepared.pageCount(); ++i) {
        // Four pixels to the millimetre, A4 being 840 by 1188. The same factor goes to the
        // renderer below and must be changed together with this one.
        QImage image(qRound(def.page.size().width() * 4), qRound(def.page.size().height() * 4), QImage::Format_RGB32);
        // A new QImage holds undefined pixels. Without the fill, two equal pages could differ
        // where nothing is printed.
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportRenderer(fonts).render(painter, prepared.pageAt(i), 4.0);
        pages.push_back(image);
    }
    return pages;
}

} // namespace

TEST(DesignSession, ATemplateSavedUnchangedPrintsTheSame)
{
    SessionFixture f;
    for (const QString &name : fixedTemplateNames()) {
        const QString path = f.put(name, shippedTemplate(name));
        ASSERT_TRUE(f.report.LoadFromFile(path, f.prompter));
        // A copy, since loading the file again replaces the report's definition.
        const ReportDefinition before = f.report.definition();
        {
            // Lives in a block of its own, so the session has ended before the report loads the
            // file again.
            DesignSession session(f.report);
            QString error;
            ASSERT_TRUE(session.save(&error)) << error.toStdString();
        }
        ASSERT_TRUE(f.report.LoadFromFile(path, f.prompter)) << name.toStdString();
        // The definition comes from the saved file and not from memory, so this covers both
        // writing and reading.
        EXPECT_EQ(f.report.definition(), before) << name.toStdString();
        const std::vector<QImage> was = renderAll(before, f.fonts);
        const std::vector<QImage> now = renderAll(f.report.definition(), f.fonts);
        // Must stop on a difference, because the loop below uses the index of one list in the
        // other.
        ASSERT_EQ(was.size(), now.size()) << name.toStdString();
        ASSERT_FALSE(was.empty());
        // Two blank pages would be equal as well and prove nothing.
        EXPECT_FALSE(inkBounds(was.front()).isEmpty()) << name.toStdString(); // the pages print something
        for (size_t i = 0; i < was.size(); ++i)
            EXPECT_TRUE(was[i] == now[i]) << name.toStdString() << " page " << i;
    }
    // Checked once at the end, for the loads of all templates together.
    EXPECT_TRUE(f.prompter.messages.messages.isEmpty());
}

// The designer neither shows nor edits a sheet's heading, and keeps it as it
// is through an edit of the labels and a save.
TEST(DesignSession, ASheetsHeadingIsKeptThroughEditsAndSaves)
{
    SessionFixture f;
    const QString path = f.put(QStringLiteral("list.fr3"), shippedTemplate(QStringLiteral("nenga_list.fr3")));
    ASSERT_TRUE(f.report.LoadFromFile(path, f.prompter));
    const ReportDefinition opened = f.report.definition();
    // With no heading in the template, the comparisons below would hold between two empty lists.
    ASSERT_FALSE(opened.sheetObjects.empty());

    DesignSession session(f.report);
    DesignDocument &doc = session.document();
    EXPECT_EQ(doc.objectCount(), int(opened.objects.size()));
    doc.undoStack().push(MoveObjectsCommand::by(doc, {0}, QPointF(0.5, 0)));
    QString error;
    ASSERT_TRUE(session.save(&error)) << error.toStdString();
    const TemplateReadResult saved = readTemplateFile(path);
    ASSERT_TRUE(saved.definition) << saved.error.message.toStdString();
    EXPECT_EQ(saved.definition->sheetObjects, opened.sheetObjects);
    // Shows that the save wrote the moved object, and that the heading was not kept merely because
    // the file was left alone.
    EXPECT_NE(saved.definition->objects, opened.objects);

    // Turned into a page, the file leaves the heading out and stays readable;
    // undone, the heading is there again.
    ReportSettings page = doc.settings();
    // Changes a copy. The document gets it through the command, so the undo below can bring the
    // labels back.
    page.labels.reset();
    doc.undoStack().push(new ChangeSettingsCommand(doc, page, QStringLiteral("ラベル用紙")));
    ASSERT_TRUE(session.save(&error)) << error.toStdString();
    const TemplateReadResult asPage = readTemplateFile(path);
    ASSERT_TRUE(asPage.definition) << asPage.error.message.toStdString();
    EXPECT_TRUE(asPage.definition->sheetObjects.empty());
    doc.undoStack().undo();
    ASSERT_TRUE(session.save(&error)) << error.toStdString();
    // The file had lost the heading by then, so it can only have come from the document, which
    // kept it while the report was a page.
    EXPECT_EQ(readTemplateFile(path).definition->sheetObjects, opened.sheetObjects);
}

TEST(DesignSession, SaveKeepAndDiscard)
{
    SessionFixture f;
    const QString path = f.put(QStringLiteral("mine.fr3"), shippedTemplate(QStringLiteral("hagaki_yoko_jitaku.fr3")));
    ASSERT_TRUE(f.report.LoadFromFile(path, f.prompter));
    // A copy of the state as loaded, which discarding has to bring back.
    const ReportDefinition opened = f.report.definition();

    DesignSession session(f.report);
    EXPECT_FALSE(session.isModified());
    DesignDocument &doc = session.document();
    doc.undoStack().push(MoveObjectsCommand::by(doc, {0}, QPointF(2, 0)));
    EXPECT_TRUE(session.isModified());
    // Edits reach the report object only when asked (preview, closing).
    EXPECT_EQ(f.report.definition(), opened);
    // Hands the edited definition to the report without saving the file.
    session.applyToReport();
    EXPECT_EQ(f.report.definition(), doc.definition());
    session.discardChanges();
    EXPECT_EQ(f.report.definition(), opened);

    QString error;
    ASSERT_TRUE(session.save(&error));
    EXPECT_FALSE(session.isModified());
    // The left side is an optional, and an empty one equals no definition, so a file that cannot
    // be read fails here too.
    EXPECT_EQ(readTemplateFile(path).definition, doc.definition());
    // After a save, discarding goes back to what was saved.
    doc.undoStack().push(MoveObjectsCommand::by(doc, {0}, QPointF(2, 0)));
    // The save moved the point that discarding returns to. The report gets the state with the
    // saved edits and without this last move.
    session.discardChanges();
    EXPECT_EQ(f.report.definition(), readTemplateFile(path).definition);

    // Save as: the report object remembers the new name.
    const QString other = f.dir.filePath(QStringLiteral("other.fr3"));
    ASSERT_TRUE(session.saveAs(other, &error));
    EXPECT_EQ(f.report.FileName(), other);
    EXPECT_TRUE(QFile::exists(other));

    // A folder that is not there: the system's text, nothing saved, the name kept.
    doc.undoStack().push(MoveObjectsCommand::by(doc, {0}, QPointF(1, 0)));
    // The folder is not created. The failure must leave both the name and the unsaved move as they
    // were, or the user would believe the work was stored.
    EXPECT_FALSE(session.saveAs(f.dir.filePath(QStringLiteral("missing/x.fr3")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(f.report.FileName(), other);
    EXPECT_TRUE(session.isModified());
}
