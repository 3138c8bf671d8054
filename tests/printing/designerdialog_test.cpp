// The designer window driven as a person would: clicks, drags and keys on
// the page, edits in the property panel, the field picker, saving and closing.
#include "printing/gui/designscene.h"
#include "printing/gui/designview.h"
#include "fakesources.h"
#include "printing/gui/fieldpicker.h"
#include "printing/fontcache.h"
#include "printing/design/objectproperties.h"
#include "printing/gui/propertypanel.h"
#include "printing/report.h"
#include "printing/gui/reportdesignerdialog.h"
#include "tests/support/scripteddesignerdialogs.h"
#include "printing/templateformat.h"
#include "printing/templateinstall.h"
#include "tests/support/testenvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <algorithm>

using namespace printing;

namespace {

// The values that each record of the fake address book holds. Expected results lean on them: the
// field picker test looks for 山田太郎 on the page because Simei holds it here, so changing a value
// means changing that check too.
const QMap<QString, QVariant> kRecord{{QStringLiteral("Simei"), QStringLiteral("山田太郎")},
                                     {QStringLiteral("SimeiKeisho"), QStringLiteral("様")},
                                     {QStringLiteral("Jusho1"), QStringLiteral("東京都千代田区千代田1-1")},
                                     {QStringLiteral("YubinBango"), QStringLiteral("100-0001")}};

// A report object over some records, the first current, and a designer window on it.
struct Designer {
    // Fills the address book with equal copies of kRecord. One record is enough for most tests;
    // the preview test asks for three, to tell the current record from the whole set.
    explicit Designer(int records = 1) : book(std::vector<QMap<QString, QVariant>>(size_t(records), kRecord)) {}

    // The order of these members matters. Report is built from book.sources and fonts, so both
    // stand above it, and members are destroyed in reverse, so the window goes before the report
    // and the dialogs it was given. The window pointer stays empty until open() is called.
    TestProfile profile;
    QTemporaryDir dir;
    FontCache fonts;
    FakeAddressBook book;
    Report report{QStringLiteral("frxReport1"), ReportDefinition{}, book.sources, fonts};
    ScriptedDesignerDialogs dialogs;
    std::unique_ptr<ReportDesignerDialog> window;

    QString path(const QString &name) const { return dir.filePath(name); }
    // Writes the shipped template into the temporary folder and returns the path of the copy, so a
    // test that saves changes its copy only. The file object closes on return, which flushes the
    // bytes before the caller reads them. A failure ends the run through qFatal, because QVERIFY
    // returns without a value and does not fit a function that returns one.
    QString putShipped(const QString &name)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the template");
        file.write(shippedTemplate(name));
        return path(name);
    }
    // Puts a new window on the same report object, replacing an earlier one. The closing test
    // relies on this to start again from whatever the report holds after the last close. Waiting
    // for exposure matters because clicks and focus checks need a window that is really on screen.
    void open()
    {
        window = std::make_unique<ReportDesignerDialog>(report, dialogs);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Loads the copy into the report first and builds the window second, so the window starts out
    // with the template already in the report.
    void open(const QString &shippedName)
    {
        QVERIFY(report.LoadFromFile(putShipped(shippedName), dialogs.reportPrompter));
        open();
    }
    DesignView *view() const { return window->view(); }
    QWidget *viewport() const { return window->view()->viewport(); }
    DesignDocument &doc() { return window->document(); }
    // Looks up the first object of that name and gives -1 when there is none. The index is looked
    // up afresh on each call, so it stays right after objects are added or removed.
    int indexOf(const QString &name)
    {
        for (int i = 0; i < doc().objectCount(); ++i) {
            if (objectName(doc().object(i)) == name)
                return i;
        }
        return -1;
    }
    // The box in millimetres, measured from the document's origin and not from the corner of the
    // paper. viewportPoint() takes such coordinates as they are; scene coordinates need
    // doc().origin() added. The name must exist, since the index is passed on unchecked.
    QRectF rectOf(const QString &name) { return objectBounds(doc().object(indexOf(name))); }
    // The viewport point over a point of an object (fractions of its box).
    QPoint over(const QString &name, double fx = 0.5, double fy = 0.5)
    {
        // For a box with left 20 and width 50, fx = 0.1 gives x = 25. The defaults give the
        // centre.
        const QRectF r = rectOf(name);
        return view()->viewportPoint(QPointF(r.left() + fx * r.width(), r.top() + fy * r.height()));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the view itself, which holds the keyboard focus, while the tests send mouse
        // events to its viewport, where a scroll area receives them.
        QTest::keyClick(view(), Qt::Key(key), modifiers);
    }
    QStringList messages() const { return dialogs.reportPrompter.messages.texts(); }
};

// Compares each axis on its own. The tolerance absorbs the rounding left by sums of steps such as
// 0.1, which an exact comparison would trip over.
bool near(const QPointF &a, const QPointF &b, double within = 1e-6)
{
    return std::abs(a.x() - b.x()) < within && std::abs(a.y() - b.y()) < within;
}

// Whether the view shows the whole paper as large as it fits (or at the
// largest fitted zoom, for small paper).
bool showsTheWholePage(const DesignView &view, const QSizeF &paper)
{
    // The visible part of the scene, in scene coordinates, where the paper's corner is at (0, 0).
    // Containing the paper is only half the test: a view zoomed far out would pass it too.
    const QRectF visible = view.mapToScene(view.viewport()->rect()).boundingRect();
    if (!visible.contains(QRectF(QPointF(), paper)))
        return false;
    // The view fits the paper with a margin of desk around it.
    const QSizeF desk = view.sceneRect().size();
    // The tighter direction decides, since a fitted page leaves room to spare in the other. A desk
    // of 120 by 317 in a visible area of 500 by 320 gives 0.24 and about 0.99; the larger passes
    // the 0.95 below.
    const double filled = std::max(desk.width() / visible.width(), desk.height() / visible.height());
    return filled > 0.95 || std::abs(view.zoom() - DesignView::kMaxFittedZoom) < 1e-9;
}

// A picture of the window when HARUNIRE_DESIGNER_SHOTS names a folder, to look at.
void shoot(QWidget &window, const char *name)
{
    if (qEnvironmentVariableIsSet("HARUNIRE_DESIGNER_SHOTS"))
        window.grab().save(QDir(qEnvironmentVariable("HARUNIRE_DESIGNER_SHOTS")).filePath(QString::fromLatin1(name)));
}

// Strict comparisons, so boxes that only share an edge do not overlap: a right edge at 50 and a
// left edge at 50 fail 50 < 50. Written out because QRectF::intersects answers false for a
// rectangle without width or height, while this still finds a flat line lying across a box.
bool overlapping(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

} // namespace

// Each test builds its own Designer, with its own temporary folder, report and window, so no test
// depends on what another left behind. Within a test the steps do build on each other: positions,
// undo counts and scripted answers carry over from one block to the next.
class DesignerDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void movesByKeysUndoesRedoesSavesAndReloads();
    void dragsAndResizesWithTheMouseOnTheGridAndGuides();
    void theFieldPickerInsertsTheExpression();
    void propertyEditsAreCommandsAndTypingIsOneStep();
    void newReportsAndObjectsStartWithTheDesignerDefaults();
    void closingWithUnsavedChangesAsks();
    void previewShowsTheCurrentRecordWithTheEditsAndSaveAsRenames();
    void aPictureFileIsKeptBesideTheTemplateAndColoursComeFromTheDialog();
    void aFieldStillBeingTypedIsTakenWhenSaving();
    void aBoxTurnedVerticalTurnsItsShapeInTheSameStep();
    void aNewTemplateAndOtherPaperAreShownWhole();
    void theFieldPickerNamesEveryFieldInJapanese();
};

// Follows the box Atena through one session: moved by keys, undone, resized, saved, read back,
// deleted and restored. The expected positions are all offsets from where it started, so a step
// added in between shifts the later numbers.
void DesignerDialogTest::movesByKeysUndoesRedoesSavesAndReloads()
{
    Designer d;
    d.open(QStringLiteral("hagaki_tate_jitaku.fr3"));
    QVERIFY(d.window->windowTitle().contains(QStringLiteral("hagaki_tate_jitaku.fr3")));
    const QRectF start = d.rectOf(QStringLiteral("Atena"));

    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(QStringLiteral("Atena")));
    // A click selects exactly the box under it. It must also give the page the focus, or the arrow
    // keys would belong to another widget.
    QCOMPARE(d.window->selection().indices(), std::vector<int>{d.indexOf(QStringLiteral("Atena"))});
    QVERIFY(d.view()->hasFocus());
    d.key(Qt::Key_Right);
    d.key(Qt::Key_Right);
    d.key(Qt::Key_Down);
    d.key(Qt::Key_Left, Qt::AltModifier); // a tenth of a millimetre
    // Two steps right and a tenth back left make 2 - 0.1 = 1.9 mm across; one step down makes 1
    // mm.
    QVERIFY(near(d.rectOf(QStringLiteral("Atena")).topLeft(), start.topLeft() + QPointF(1.9, 1)));
    QVERIFY(d.window->isWindowModified());

    d.key(Qt::Key_Z, Qt::ControlModifier);
    d.key(Qt::Key_Z, Qt::ControlModifier);
    // Each key press here is a step of its own. The two undos take back the Alt move and the move
    // down, leaving (2, 0); the redo below brings back only the move down, giving (2, 1).
    QVERIFY(near(d.rectOf(QStringLiteral("Atena")).topLeft(), start.topLeft() + QPointF(2, 0)));
    d.key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(near(d.rectOf(QStringLiteral("Atena")).topLeft(), start.topLeft() + QPointF(2, 1)));

    // Shift and an arrow resize.
    d.key(Qt::Key_Down, Qt::ShiftModifier);
    // Only the height grows, by one millimetre. The check on the saved file below also shows that
    // the top left corner stayed at (2, 1) from the start.
    QCOMPARE(d.rectOf(QStringLiteral("Atena")).size(), start.size() + QSizeF(0, 1));

    d.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!d.window->isWindowModified());
    QVERIFY(d.messages().isEmpty());
    const TemplateReadResult reread = readTemplateFile(d.path(QStringLiteral("hagaki_tate_jitaku.fr3")));
    QVERIFY(reread.definition);
    for (const ReportObject &object : reread.definition->objects) {
        // The namespace is spelled out because QObject has a member named objectName(), which
        // hides the free function inside this class. Designer is no QObject and can use the short
        // name.
        if (printing::objectName(object) == QStringLiteral("Atena"))
            QCOMPARE(objectBounds(object), QRectF(start.topLeft() + QPointF(2, 1), start.size() + QSizeF(0, 1)));
    }
    // Delete removes, from the page only; undo brings it back.
    const int count = d.doc().objectCount();
    d.key(Qt::Key_Delete);
    QCOMPARE(d.doc().objectCount(), count - 1);
    d.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d.doc().objectCount(), count);

    // Closing without changes since the save asks nothing; the report object holds what was saved.
    d.key(Qt::Key_Y, Qt::ControlModifier);
    // The redo deletes the box again and this undo restores it, so the undo stack stands where it
    // stood at the save. The window must then count as unchanged, although the steps themselves
    // are still there to redo.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    d.window->close();
    QVERIFY(!d.window->isVisible());
    QVERIFY(d.messages().isEmpty());
    QCOMPARE(d.report.definition(), *reread.definition);
}

// Drags one box first with the guides off and then its right edge with them on, so the two kinds
// of snapping are seen apart. The second drag starts from where the first left the box.
void DesignerDialogTest::dragsAndResizesWithTheMouseOnTheGridAndGuides()
{
    Designer d;
    d.open(QStringLiteral("hagaki_yoko_jitaku.fr3"));
    d.view()->setZoom(2.0);
    const QString name = QStringLiteral("Jusho1");
    // centerOn() takes scene coordinates, hence the origin added to the box's centre. With the box
    // in the middle of the view, the points pressed below can be reached at this zoom.
    d.view()->centerOn(d.rectOf(name).center() + d.doc().origin());
    const QRectF start = d.rectOf(name);

    // Without the guides, a drag by 10.3 mm right and 5.2 mm down lands on whole millimetres.
    d.window->action(QStringLiteral("ActionSnapToGuides"))->trigger();
    // The action is a toggle and the guides start switched on, so this trigger turns them off and
    // the next one, before the second drag, turns them on again.
    QVERIFY(!d.view()->snapping().toGuides);
    // Pressed inside the box and not on its edge, because a press on an edge can take hold of a
    // resize handle, as the second drag does on purpose.
    const QPoint from = d.over(name, 0.1, 0.5);
    // The distance is added to the point actually pressed, converted back from whole pixels, and
    // not to the ideal point. Otherwise the rounding to pixels would be counted into the drag.
    const QPoint to = d.view()->viewportPoint(d.view()->objectPoint(from) + QPointF(10.3, 5.2));
    QTest::mousePress(d.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(d.viewport(), from + QPoint(3, 3));
    QTest::mouseMove(d.viewport(), to);
    QTest::mouseRelease(d.viewport(), Qt::LeftButton, Qt::NoModifier, to);
    const QRectF moved = d.rectOf(name);
    QCOMPARE(moved.size(), start.size());
    // The resulting position is rounded, not the distance. A left edge at 12.5 would go to 22.8
    // and land on 23; rounding the distance to 10 would leave it at 22.5, off the grid.
    QCOMPARE(moved.left(), std::round(start.left() + 10.3));
    QCOMPARE(moved.top(), std::round(start.top() + 5.2));
    // One drag, one step to undo.
    QCOMPARE(d.doc().undoStack().count(), 1);
    QVERIFY(d.window->scene()->guides().empty());

    // The right handle dragged near the page's centre line snaps to it and shows the guide while dragging.
    d.window->action(QStringLiteral("ActionSnapToGuides"))->trigger();
    const QPointF origin = d.doc().origin();
    // Half the paper's width, moved into object coordinates. On paper 148 mm wide with the origin
    // at 5, the centre line is at 74 - 5 = 69.
    const double centre = d.doc().definition().page.size().width() / 2 - origin.x();
    const QPoint handle = d.view()->viewportPoint(QPointF(moved.right(), moved.center().y()));
    // Released 0.4 mm past the line, so the edge reaches it only if it is pulled there.
    const QPoint target = d.view()->viewportPoint(QPointF(centre + 0.4, moved.center().y()));
    QTest::mousePress(d.viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseMove(d.viewport(), handle + QPoint(-4, 0));
    QTest::mouseMove(d.viewport(), target);
    // Looked at before the button is released, since the guide belongs to the drag. Exactly one is
    // expected: the box's height does not change, so only the vertical centre line is met.
    QCOMPARE(d.window->scene()->guides().size(), size_t(1));
    QTest::mouseRelease(d.viewport(), Qt::LeftButton, Qt::NoModifier, target);
    QCOMPARE(d.rectOf(name).left(), moved.left());
    // The tolerance is far below the 0.4 mm offset of the target, so only an edge placed on the
    // line itself passes. The left edge must not have moved, which tells a resize from a move.
    QVERIFY(std::abs(d.rectOf(name).right() - centre) < 1e-9);
    QCOMPARE(d.doc().undoStack().count(), 2);

    // A band dragged over empty paper selects what it covers.
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.view()->viewportPoint(QPointF(-8, -8)));
    QVERIFY(d.window->selection().isEmpty());
}

// Builds one text out of typing and a picked field, then checks it in four places: the editor, the
// document, the page display and the saved file. The first two and the file hold the expression;
// only the display replaces it with a value.
void DesignerDialogTest::theFieldPickerInsertsTheExpression()
{
    Designer d;
    d.open(QStringLiteral("hagaki_yoko_jitaku.fr3"));
    // Negative coordinates lie above and to the left of the origin, clear of the boxes, so the
    // click leaves nothing selected.
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.view()->viewportPoint(QPointF(-8, -8)));
    const int before = d.doc().undoStack().count();
    d.window->action(QStringLiteral("ActionAddText"))->trigger();
    // A new object becomes the whole selection, so single() gives its index. A negative result
    // would mean that not exactly one object is selected.
    const int added = d.window->selection().single();
    QVERIFY(added >= 0);
    // The cast gives null if the panel has no editor of this name or one of another type, so the
    // check below guards the uses that follow. The same pointer is used to the end of the test,
    // across clicks on the page.
    auto *text = qobject_cast<QPlainTextEdit *>(d.window->propertyPanel()->editor(QStringLiteral("text")));
    QVERIFY(text);
    QVERIFY(text->hasFocus());
    // Back on the page, a double click on the box returns to its text.
    const QString added_name = printing::objectName(d.doc().object(added));
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(added_name));
    QVERIFY(d.view()->hasFocus());
    QTest::mouseDClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(added_name));
    QVERIFY(text->hasFocus());
    QTest::keyClicks(text, QStringLiteral("c/o "));

    FieldPicker *picker = d.window->propertyPanel()->fieldPicker();
    auto *sources = picker->findChild<QComboBox *>(QStringLiteral("FieldPickerSource"));
    auto *fields = picker->findChild<QListWidget *>(QStringLiteral("FieldPickerFields"));
    // Chosen by the stored name of the source, not by the text shown. The rows below are matched
    // the same way, through Qt::UserRole, because their visible text also carries a Japanese
    // caption.
    sources->setCurrentIndex(sources->findData(QStringLiteral("frxDBDataset1")));
    QListWidgetItem *simei = nullptr;
    for (int row = 0; row < fields->count(); ++row) {
        if (fields->item(row)->data(Qt::UserRole).toString() == QStringLiteral("Simei"))
            simei = fields->item(row);
    }
    QVERIFY(simei);
    // The row has to be scrolled into sight first; otherwise its rectangle may lie outside the
    // viewport and the click would miss it.
    fields->scrollToItem(simei);
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, fields->visualItemRect(simei).center());
    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("FieldPickerInsert")), Qt::LeftButton);

    const QString expected = QStringLiteral("c/o [frxDBDataset1.\"Simei\"]");
    QCOMPARE(text->toPlainText(), expected);
    QCOMPARE(std::get<TextBox>(d.doc().object(added)).text, expected);
    // Adding the box, the typing and the field: three steps.
    QCOMPARE(d.doc().undoStack().count(), before + 3);
    d.window->action(QStringLiteral("ActionUndo"))->trigger();
    // Undo takes back the field alone, because the insertion is a step apart from the typing. The
    // editor must follow the document here, as nobody typed the change. The redo restores the text
    // for the checks below.
    QCOMPARE(text->toPlainText(), QStringLiteral("c/o "));
    d.window->action(QStringLiteral("ActionRedo"))->trigger();

    // On the page, the current record's value.
    QVERIFY(d.window->scene()->showsValues());
    // displayed() gives the object as the page draws it, with the current record's value in place
    // of the expression. Turning the values off shows the expression again, and the document holds
    // it throughout.
    QCOMPARE(std::get<TextBox>(d.window->scene()->displayed(added)).text, QStringLiteral("c/o 山田太郎"));
    d.window->action(QStringLiteral("ActionShowValues"))->trigger();
    QCOMPARE(std::get<TextBox>(d.window->scene()->displayed(added)).text, expected);

    // The saved file reads back with the field.
    d.dialogs.templateFileAnswer = d.path(QStringLiteral("new.fr3"));
    d.window->action(QStringLiteral("ActionSaveAs"))->trigger();
    const TemplateReadResult reread = readTemplateFile(d.path(QStringLiteral("new.fr3")));
    QVERIFY(reread.definition);
    // The box was added last, so it is the last object in the file.
    QCOMPARE(std::get<TextBox>(reread.definition->objects.back()).text, expected);
}

// Edits one box and then the page through the panel, and counts the undo steps. The count
// separates one step per edit from one step per key.
void DesignerDialogTest::propertyEditsAreCommandsAndTypingIsOneStep()
{
    Designer d;
    d.open(QStringLiteral("label_jitaku.fr3"));
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(QStringLiteral("Jusho1")));
    auto *size = qobject_cast<QDoubleSpinBox *>(d.window->propertyPanel()->editor(QStringLiteral("size")));
    QVERIFY(size);
    size->setFocus();
    size->selectAll();
    // The field passes through shorter numbers such as 1 and 18 on the way to 18.5, yet the
    // document must end with a single step.
    QTest::keyClicks(size, QStringLiteral("18.5"));
    QCOMPARE(std::get<TextBox>(d.doc().object(d.indexOf(QStringLiteral("Jusho1")))).style.pointSize, 18.5);
    QCOMPARE(d.doc().undoStack().count(), 1);

    auto *writing = qobject_cast<QComboBox *>(d.window->propertyPanel()->editor(QStringLiteral("writing")));
    QVERIFY(writing);
    writing->setFocus();
    QTest::keyClick(writing, Qt::Key_Down);
    QCOMPARE(std::get<TextBox>(d.doc().object(d.indexOf(QStringLiteral("Jusho1")))).style.writing, Writing::Vertical);
    QCOMPARE(d.doc().undoStack().count(), 2);
    d.window->action(QStringLiteral("ActionUndo"))->trigger();
    // The panel has to follow an undo. The stored value is compared, not the label shown to the
    // user.
    QCOMPARE(writing->currentData().toString(), QStringLiteral("horizontal"));

    // With nothing selected the panel edits the page: the label sheet's columns.
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.view()->viewportPoint(QPointF(-15, -15)));
    QVERIFY(d.window->selection().isEmpty());
    QVERIFY(d.window->propertyPanel()->editor(QStringLiteral("columns")));
    auto *labels = qobject_cast<QAbstractButton *>(d.window->propertyPanel()->editor(QStringLiteral("labels")));
    QVERIFY(labels && labels->isChecked());
    // Clicked near the left end, where a check box has its mark. The default position is the
    // middle of the widget, which in a wide panel can lie beyond the mark and its text.
    QTest::mouseClick(labels, Qt::LeftButton, Qt::NoModifier, QPoint(8, labels->height() / 2));
    QVERIFY(!d.doc().definition().labels);
    // Polled instead of checked once, because the panel need not have dropped the editor by the
    // time the click returns.
    QTRY_VERIFY(!d.window->propertyPanel()->editor(QStringLiteral("columns")));
    d.window->action(QStringLiteral("ActionUndo"))->trigger();
    QVERIFY(d.doc().definition().labels);
    QVERIFY(d.window->propertyPanel()->editor(QStringLiteral("columns")));
}

// Starts a new report over a loaded one and adds one object of each kind, in an order that the
// indices below depend on: the text box is 0 and the name block is 5.
void DesignerDialogTest::newReportsAndObjectsStartWithTheDesignerDefaults()
{
    Designer d;
    d.open(QStringLiteral("hagaki_tate_jitaku.fr3"));
    d.window->action(QStringLiteral("ActionNew"))->trigger();
    const ReportDefinition &def = d.doc().definition();
    QCOMPARE(def.page.size(), QSizeF(210, 297));
    QCOMPARE(def.page.margins, (Margins{10, 10, 10, 10}));
    QVERIFY(def.objects.empty());
    QCOMPARE(def.mainDataSource, QStringLiteral("frxDBDataset1")); // the report object's rows stay
    d.window->action(QStringLiteral("ActionAddText"))->trigger();
    // Read before the next object is added, because the objects are kept in a vector and a growing
    // vector can move them.
    const auto &box = std::get<TextBox>(d.doc().object(0));
    QCOMPARE(box.style.fontFamily, QStringLiteral("Meiryo UI"));
    QCOMPARE(box.style.pointSize, 11.0);
    d.window->action(QStringLiteral("ActionAddPostalCode"))->trigger();
    d.window->action(QStringLiteral("ActionAddLine"))->trigger();
    d.window->action(QStringLiteral("ActionAddRectangle"))->trigger();
    d.window->action(QStringLiteral("ActionAddPicture"))->trigger();
    d.window->action(QStringLiteral("ActionAddNameBlock"))->trigger();
    QCOMPARE(d.doc().objectCount(), 6);
    // The addressee of the report's own rows, with its honorific and joint name.
    const auto &block = std::get<NameBlock>(d.doc().object(5));
    QCOMPARE(block.nameText, QStringLiteral("[frxDBDataset1.\"Simei\"]"));
    QCOMPARE(block.jointHonorific, QStringLiteral("[frxDBDataset1.\"RenmeiKeisho\"]"));
    QCOMPARE(objectKindLabel(d.doc().object(5)), QStringLiteral("宛名"));
    QVERIFY(d.window->propertyPanel()->editor(QStringLiteral("jointNames")));
    // New objects land inside the printable area, none over another.
    const QRectF area(QPointF(), def.page.printableArea().size());
    const std::vector<ReportObject> &added = d.doc().definition().objects;
    for (size_t i = 0; i < added.size(); ++i) {
        const QRectF r = objectBounds(added[i]);
        // The limits are inclusive, so a box may touch the edge of the area. Comparing the sides
        // by hand also lets a flat line pass, which QRectF::contains would refuse.
        QVERIFY(area.left() <= r.left() && r.right() <= area.right() && area.top() <= r.top() && r.bottom() <= area.bottom());
        // Starting each inner run at 0 and stopping before i compares each pair once: 15 pairs for
        // six objects.
        for (size_t j = 0; j < i; ++j)
            QVERIFY2(!overlapping(objectBounds(added[i]), objectBounds(added[j])),
                     qPrintable(printing::objectName(added[i]) + QStringLiteral(" on ") + printing::objectName(added[j])));
    }
    // All of it is undone step by step, back to the template.
    while (d.doc().undoStack().canUndo())
        d.doc().undoStack().undo();
    QCOMPARE(d.doc().definition(), d.report.definition());
}

// Runs through the answers to the closing question in turn, on one report object and one file.
// Each round starts from the state the previous one left, so the rounds cannot be reordered.
// Answers are set before the window is asked to close, because the question is answered during
// that call.
void DesignerDialogTest::closingWithUnsavedChangesAsks()
{
    Designer d;
    d.open(QStringLiteral("hagaki_tate_jitaku.fr3"));
    // Kept as a copy, since the report's own definition changes later in the test, when an edit is
    // saved.
    const ReportDefinition opened = d.report.definition();
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(QStringLiteral("Jusho1")));
    d.key(Qt::Key_Up);

    // Cancel: the window stays, nothing is lost.
    d.dialogs.reportPrompter.messages.answers = {store::Prompter::Answer::Cancel};
    QTest::keyClick(d.view(), Qt::Key_Escape); // clears the selection first
    // With nothing selected any more, Escape closes the window, and so brings up the question.
    QTest::keyClick(d.view(), Qt::Key_Escape);
    QVERIFY(d.window->isVisible());
    QCOMPARE(d.dialogs.reportPrompter.messages.messages.size(), 1);
    QCOMPARE(d.dialogs.reportPrompter.messages.messages[0].kind, QStringLiteral("confirmYesNoCancel"));
    QCOMPARE(d.messages().front(), QStringLiteral("レポートファイル「hagaki_tate_jitaku.fr3」への変更を保存しますか？"));

    // No: closed, the edit thrown away, the file untouched.
    d.dialogs.reportPrompter.messages.answers = {store::Prompter::Answer::No};
    d.window->action(QStringLiteral("ActionClose"))->trigger();
    QVERIFY(!d.window->isVisible());
    // The edit lived only in the window's document, so discarding it leaves both the report object
    // and the file at the opened state.
    QCOMPARE(d.report.definition(), opened);
    QCOMPARE(readTemplateFile(d.path(QStringLiteral("hagaki_tate_jitaku.fr3"))).definition, opened);

    // Yes: saved, and the report object holds the edit.
    d.open();
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(QStringLiteral("Jusho1")));
    d.key(Qt::Key_Up);
    // Copied while the window is open, to be compared after closing with both places the edit must
    // reach.
    const ReportDefinition edited = d.doc().definition();
    d.dialogs.reportPrompter.messages.answers = {store::Prompter::Answer::Yes};
    d.window->close();
    QVERIFY(!d.window->isVisible());
    QCOMPARE(d.report.definition(), edited);
    QCOMPARE(readTemplateFile(d.path(QStringLiteral("hagaki_tate_jitaku.fr3"))).definition, edited);

    // Yes, but the file cannot be written: the reason, and the window stays.
    d.report.setFileName(d.path(QStringLiteral("missing/folder.fr3")));
    d.open();
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(QStringLiteral("Jusho1")));
    d.key(Qt::Key_Up);
    d.dialogs.reportPrompter.messages.clear();
    d.dialogs.reportPrompter.messages.answers = {store::Prompter::Answer::Yes};
    d.window->close();
    QVERIFY(d.window->isVisible());
    // The earlier messages were cleared, so these two are the question and then the warning about
    // the failed save.
    QCOMPARE(d.dialogs.reportPrompter.messages.messages.size(), 2);
    QCOMPARE(d.dialogs.reportPrompter.messages.messages[1].kind, QStringLiteral("warning"));
    QVERIFY(d.messages()[1].startsWith(QStringLiteral("レポートファイル「%1」を保存できませんでした。").arg(d.path(QStringLiteral("missing/folder.fr3")))));
    // The edit is still unsaved, so closing asks once more; without a new answer the test could
    // not end with the window closed.
    d.dialogs.reportPrompter.messages.answers = {store::Prompter::Answer::No};
    d.window->close();
    QVERIFY(!d.window->isVisible());
}

// Uses a template for several records with three of them in the book, so a preview of the whole
// set would differ from one of the current record. Saving under another name follows, while the
// edit is still unsaved.
void DesignerDialogTest::previewShowsTheCurrentRecordWithTheEditsAndSaveAsRenames()
{
    Designer d(3);
    d.open(QStringLiteral("hagaki_tate_jitaku_all.fr3"));
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(QStringLiteral("Atena")));
    d.key(Qt::Key_Left);
    d.window->action(QStringLiteral("ActionPreview"))->trigger();
    QCOMPARE(d.dialogs.reportPrompter.printing.previews.size(), 1);
    const PreparedReport &shown = d.dialogs.reportPrompter.printing.previews.front();
    QCOMPARE(shown.pageCount(), 1); // of three shown records, the current one
    bool found = false;
    for (const ReportObject &object : shown.pageAt(0).objects) {
        if (printing::objectName(object) == QStringLiteral("Atena")) {
            found = true;
            // Objects on a prepared page are measured from the corner of the paper, so the origin
            // is added to the document's value. That value already includes the move to the left,
            // which shows that the preview takes unsaved edits.
            QCOMPARE(objectBounds(object).left(), d.rectOf(QStringLiteral("Atena")).left() + d.doc().origin().x());
        }
    }
    // Without this the loop would also pass if the box were missing from the page.
    QVERIFY(found);

    // Save as: cancelled, nothing; chosen, the report object remembers the new name.
    d.window->action(QStringLiteral("ActionSaveAs"))->trigger();
    // No answer has been set yet, which counts as a cancelled dialog. The folder offered is the
    // one the template lies in, and the edit remains unsaved.
    QCOMPARE(d.dialogs.templateFolders, QStringList{d.dir.path()});
    QVERIFY(d.window->isWindowModified());
    d.dialogs.templateFileAnswer = d.path(QStringLiteral("copy.fr3"));
    d.window->action(QStringLiteral("ActionSaveAs"))->trigger();
    QCOMPARE(d.report.FileName(), d.path(QStringLiteral("copy.fr3")));
    QVERIFY(d.window->windowTitle().contains(QStringLiteral("copy.fr3")));
    QVERIFY(!d.window->isWindowModified());
    if (qEnvironmentVariableIsSet("HARUNIRE_DESIGNER_SHOT"))
        d.window->grab().save(qEnvironmentVariable("HARUNIRE_DESIGNER_SHOT"));
}

// Checks what the panel does with the answers of the file and colour dialogs, cancelling included.
// The picture is placed in the template's folder, which is what lets the template refer to it by
// name alone.
void DesignerDialogTest::aPictureFileIsKeptBesideTheTemplateAndColoursComeFromTheDialog()
{
    Designer d;
    d.open(QStringLiteral("hagaki_yoko_jitaku.fr3"));
    QImage photo(2400, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QVERIFY(photo.save(d.path(QStringLiteral("logo.png"))));

    d.window->action(QStringLiteral("ActionAddPicture"))->trigger();
    const int added = d.window->selection().single();
    QVERIFY(added >= 0);
    d.dialogs.pictureFileAnswer = d.path(QStringLiteral("logo.png"));
    QTest::mouseClick(d.window->propertyPanel()->findChild<QPushButton *>(QStringLiteral("Property_file_browse")),
                      Qt::LeftButton);
    QCOMPARE(d.dialogs.pictureFolders, QStringList{d.dir.path()});
    QCOMPARE(std::get<Picture>(d.doc().object(added)).file, QStringLiteral("logo.png"));
    // The page shows a screen-sized copy; the template keeps the file's name only.
    const auto shown = std::get<Picture>(d.window->scene()->displayed(added));
    const QImage copy = QImage::fromData(shown.data);
    // The picture of 2400 by 1200 pixels is shown at a third of its size, 800 by 400, so its
    // proportions are kept.
    QCOMPARE(copy.size(), QSize(800, 400));

    d.window->action(QStringLiteral("ActionAddRectangle"))->trigger();
    const int rect = d.window->selection().single();
    d.dialogs.colorAnswer = QColor(Qt::red);
    QTest::mouseClick(d.window->propertyPanel()->findChild<QPushButton *>(QStringLiteral("Property_fill")), Qt::LeftButton);
    QCOMPARE(std::get<Rectangle>(d.doc().object(rect)).fill, QColor(Qt::red));
    QTest::mouseClick(d.window->propertyPanel()->findChild<QPushButton *>(QStringLiteral("Property_fill_none")),
                      Qt::LeftButton);
    // No fill is stored as a fully transparent colour, so the alpha value is what tells it from a
    // real one.
    QCOMPARE(std::get<Rectangle>(d.doc().object(rect)).fill.alpha(), 0);
    d.dialogs.colorAnswer.reset(); // cancelled: nothing changes
    const int steps = d.doc().undoStack().count();
    QTest::mouseClick(d.window->propertyPanel()->findChild<QPushButton *>(QStringLiteral("Property_color")), Qt::LeftButton);
    QCOMPARE(d.doc().undoStack().count(), steps);
}

// Saves by a shortcut sent to the line edit itself, so the field never loses the focus. The typed
// text must reach the document before the file is written, or the file would hold the old
// positions.
void DesignerDialogTest::aFieldStillBeingTypedIsTakenWhenSaving()
{
    Designer d;
    d.open(QStringLiteral("hagaki_tate_jitaku.fr3"));
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier, d.over(QStringLiteral("YubinBango"), 0.05, 0.5));
    auto *lefts = qobject_cast<QLineEdit *>(d.window->propertyPanel()->editor(QStringLiteral("lefts")));
    QVERIFY(lefts);
    lefts->setFocus();
    lefts->selectAll();
    QTest::keyClicks(lefts, QStringLiteral("1 8 15 23 30 37 44"));
    QTest::keyClick(lefts, Qt::Key_S, Qt::ControlModifier); // without leaving the field
    const TemplateReadResult reread = readTemplateFile(d.path(QStringLiteral("hagaki_tate_jitaku.fr3")));
    QVERIFY(reread.definition);
    for (const ReportObject &object : reread.definition->objects) {
        // Found by type instead of by name. The numbers separated by spaces come back as a list of
        // the same seven values in the same order.
        if (const auto *postal = std::get_if<PostalCodeBoxes>(&object))
            QCOMPARE(postal->boxLefts, (std::vector<double>{1, 8, 15, 23, 30, 37, 44}));
    }
    // The typed change must be part of what was saved. Taken over only after the save, it would
    // leave the window marked as modified.
    QVERIFY(!d.window->isWindowModified());
}

// Goes there and back twice, once by undo and redo and once by choosing the direction in the
// panel. In both cases the box must return to exactly its first rectangle.
void DesignerDialogTest::aBoxTurnedVerticalTurnsItsShapeInTheSameStep()
{
    Designer d;
    d.open(QStringLiteral("hagaki_tate_jitaku.fr3"));
    d.window->action(QStringLiteral("ActionAddText"))->trigger();
    const int added = d.window->selection().single();
    QVERIFY(added >= 0);
    auto *text = qobject_cast<QPlainTextEdit *>(d.window->propertyPanel()->editor(QStringLiteral("text")));
    // Typed as an input method hands it over: the whole word in one key event.
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QStringLiteral("東京都千代田区"), Qt::NoModifier);
    QCOMPARE(std::get<TextBox>(d.doc().object(added)).text, QStringLiteral("東京都千代田区"));
    const QRectF horizontal = objectBounds(d.doc().object(added));
    QCOMPARE(horizontal.size(), QSizeF(50, 8));
    const int steps = d.doc().undoStack().count();

    auto *writing = qobject_cast<QComboBox *>(d.window->propertyPanel()->editor(QStringLiteral("writing")));
    QVERIFY(writing);
    writing->setFocus();
    QTest::keyClick(writing, Qt::Key_Down);
    QCOMPARE(std::get<TextBox>(d.doc().object(added)).style.writing, Writing::Vertical);
    // Width and height change places around a fixed top left corner: 50 by 8 becomes 8 by 50.
    QCOMPARE(objectBounds(d.doc().object(added)), QRectF(horizontal.topLeft(), QSizeF(8, 50)));
    // The panel shows the turned box.
    auto *width = qobject_cast<QDoubleSpinBox *>(d.window->propertyPanel()->editor(QStringLiteral("width")));
    QVERIFY(width);
    QCOMPARE(width->value(), 8.0);
    // The direction and the shape share one step, so a single undo below is enough to restore
    // both.
    QCOMPARE(d.doc().undoStack().count(), steps + 1);
    shoot(*d.window, "vertical.png");

    // One undo: horizontal and wide again; back to horizontal by the panel likewise.
    d.window->action(QStringLiteral("ActionUndo"))->trigger();
    QCOMPARE(objectBounds(d.doc().object(added)), horizontal);
    QCOMPARE(std::get<TextBox>(d.doc().object(added)).style.writing, Writing::Horizontal);
    d.window->action(QStringLiteral("ActionRedo"))->trigger();
    writing->setFocus();
    QTest::keyClick(writing, Qt::Key_Up);
    // Choosing horizontal again swaps the sides back, 8 by 50 to 50 by 8, without any help from
    // the undo stack.
    QCOMPARE(objectBounds(d.doc().object(added)), horizontal);
}

// The page must be fitted again whenever the paper changes: by a new report, by the panel and by
// undo. The zoom is set to something else beforehand, so a view that merely kept its zoom would
// not pass.
void DesignerDialogTest::aNewTemplateAndOtherPaperAreShownWhole()
{
    Designer d;
    d.open(QStringLiteral("hagaki_tate_jitaku.fr3"));
    QVERIFY(showsTheWholePage(*d.view(), QSizeF(100, 148)));
    d.view()->setZoom(0.5);

    // A new template: A4, shown whole.
    d.window->action(QStringLiteral("ActionNew"))->trigger();
    QVERIFY(showsTheWholePage(*d.view(), QSizeF(210, 297)));
    const double a4 = d.view()->zoom();

    // The paper changed in the panel, step by step down to a postcard: each shown whole.
    auto paper = [&d] { return qobject_cast<QComboBox *>(d.window->propertyPanel()->editor(QStringLiteral("paper"))); };
    QVERIFY(paper());
    for (int steps = 0; paper()->currentData().toString() != QStringLiteral("Postcard"); ++steps) {
        // Ends the loop if the postcard is never reached; at the last entry the Down key changes
        // nothing, and the loop would go on for ever.
        QVERIFY(steps < 10);
        paper()->setFocus();
        QTest::keyClick(paper(), Qt::Key_Down);
        QVERIFY(showsTheWholePage(*d.view(), d.doc().definition().page.size()));
    }
    QCOMPARE(d.doc().definition().page.size(), QSizeF(100, 148));
    // A postcard is smaller than A4, so shown whole it must be shown larger.
    QVERIFY(d.view()->zoom() > a4);
    shoot(*d.window, "postcard.png");

    // Undone, A4 again, and shown whole again.
    d.view()->setZoom(3.0);
    // The number of undos depends on how many papers were passed on the way, so the size decides
    // when to stop. Starting the new report put A4 on the stack's path, so it is met again.
    while (d.doc().definition().page.size() != QSizeF(210, 297))
        d.window->action(QStringLiteral("ActionUndo"))->trigger();
    QVERIFY(showsTheWholePage(*d.view(), QSizeF(210, 297)));
    QCOMPARE(d.view()->zoom(), a4);
}

// Walks through the sources with the keyboard and collects what the list shows for each field.
// General rules are checked on each row as it passes, and chosen captions and the complete sender
// list afterwards.
void DesignerDialogTest::theFieldPickerNamesEveryFieldInJapanese()
{
    Designer d;
    d.open(QStringLiteral("hagaki_yoko_jitaku.fr3"));
    d.window->action(QStringLiteral("ActionAddText"))->trigger();
    FieldPicker *picker = d.window->propertyPanel()->fieldPicker();
    auto *sources = picker->findChild<QComboBox *>(QStringLiteral("FieldPickerSource"));
    auto *fields = picker->findChild<QListWidget *>(QStringLiteral("FieldPickerFields"));
    QVERIFY(sources && fields);
    QMap<QString, QString> seen; // "source field" → what the list shows
    for (int source = 0; source < sources->count(); ++source) {
        sources->setFocus();
        // Home makes sure of the first entry, wherever the box stood; from there each Down moves
        // on by one. The index check catches a key that was not taken, which would have the same
        // list read twice.
        QTest::keyClick(sources, source == 0 ? Qt::Key_Home : Qt::Key_Down);
        QCOMPARE(sources->currentIndex(), source);
        QVERIFY(fields->count() > 0);
        for (int row = 0; row < fields->count(); ++row) {
            const QString field = fields->item(row)->data(Qt::UserRole).toString();
            const QString shown = fields->item(row)->text();
            QVERIFY2(shown.startsWith(field + u'　'), qPrintable(shown));
            const QString caption = shown.mid(field.size() + 1);
            // Every caption is Japanese: not the stored name again, not plain ASCII.
            QVERIFY2(caption != field, qPrintable(shown));
            // One character outside ASCII is enough, because a Japanese caption may contain
            // digits, as 2年前の喪（○） does.
            QVERIFY2(std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.unicode() > 0x7f; }),
                     qPrintable(shown));
            // The source is part of the key because different sources have fields of the same
            // name, such as Counter.
            seen.insert(sources->currentData().toString() + u' ' + field, caption);
        }
    }
    // value() gives an empty string for a key that was not seen, so a missing field fails here
    // just as a wrong caption does.
    QCOMPARE(seen.value(QStringLiteral("frxDBDataset1 Counter")), QStringLiteral("通し番号"));
    QCOMPARE(seen.value(QStringLiteral("frxDBDataset1 IsInsatu")), QStringLiteral("印刷"));
    QCOMPARE(seen.value(QStringLiteral("frxDBDatasetAll Jusho1")), QStringLiteral("住所１"));
    QCOMPARE(seen.value(QStringLiteral("frxDBDatasetGazou Counter")), QStringLiteral("通し番号"));
    QCOMPARE(seen.value(QStringLiteral("frxDBDatasetGazou Satueibi")), QStringLiteral("撮影日"));
    QCOMPARE(seen.value(QStringLiteral("frxDBDatasetGazou Oboegaki")), QStringLiteral("覚書き"));
    QCOMPARE(seen.value(QStringLiteral("Nenga Season")), QStringLiteral("年賀状の年"));
    QCOMPARE(seen.value(QStringLiteral("Nenga SentMark3")), QStringLiteral("今年度の出（○）"));
    QCOMPARE(seen.value(QStringLiteral("Nenga MourningMark1")), QStringLiteral("2年前の喪（○）"));
    // The sender's six fields and nothing else.
    const QMap<QString, QString> sender = {
        {QStringLiteral("Sender Name"), QStringLiteral("差出人の氏名")},
        {QStringLiteral("Sender JointNames"), QStringLiteral("差出人の連名")},
        {QStringLiteral("Sender PostalCode"), QStringLiteral("差出人の郵便番号")},
        {QStringLiteral("Sender Address1"), QStringLiteral("差出人の住所１")},
        {QStringLiteral("Sender Address2"), QStringLiteral("差出人の住所２")},
        {QStringLiteral("Sender Phone"), QStringLiteral("差出人の電話")},
    };
    QMap<QString, QString> senderSeen;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("Sender ")))
            senderSeen.insert(it.key(), it.value());
    }
    // Comparing whole maps catches a field too many as well as one missing or misnamed.
    QCOMPARE(senderSeen, sender);
}

// Provides main() with an application object and runs the private slots. The generated file
// included below is needed because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(DesignerDialogTest)
#include "designerdialog_test.moc"
