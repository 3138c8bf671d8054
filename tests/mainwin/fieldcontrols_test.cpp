/*
 * Drives the controls of the address form with real clicks and keys and checks which columns of
 * the current record change. The data function makes one row per control from kAddressFields, so a
 * field added to that table is tested without new code here. For each row the test finds the
 * control, checks its type and caption, brings its page forward, types into it and compares the
 * record before and after. A second test walks the focus chain to check the Tab order.
 */
#include "mainwin/addressfields.h"
#include "mainwin/entry/kanalineedit.h"
#include "mainwin/nullabledateedit.h"
#include "windowsession.h"
#include "tests/support/testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

using mainwin::AddressField;
using mainwin::FieldEditor;
using mainwin::kAddressFields;

namespace {

// Brings the pages that hold the control to the front.
void bringForward(QWidget *control)
{
    // Pages can be nested, so every stack on the way up to the window is noted. Prepending puts
    // the outermost first, and it is then switched first. A QTabWidget keeps its pages in a
    // QStackedWidget, so tabs are found the same way.
    QList<QPair<QStackedWidget *, QWidget *>> pages;
    for (QWidget *child = control; child->parentWidget(); child = child->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget()))
            pages.prepend({stack, child});
    }
    for (const auto &[stack, page] : pages)
        stack->setCurrentWidget(page);
}

// The label that names the control for screen readers.
QString labelOf(QWidget *control)
{
    // The whole window is searched, as a label need not share its control's parent. An empty
    // result means that no label has the control as its buddy.
    const QList<QLabel *> labels = control->window()->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->buddy() == control)
            return label->text();
    }
    return QString();
}

// The record's values, column by column.
QVariantList valuesOf(const store::Dataset &addresses)
{
    // Values stand in the order of kAddressFields, so an index into that table is also an index
    // into this list.
    QVariantList values;
    for (const AddressField &field : kAddressFields)
        values << addresses.value(mainwin::columnName(field));
    return values;
}

// Types into the control as a person would, suited to its kind; returns what
// the control now shows in the column's terms.
QVariant typeInto(QWidget *control, FieldEditor kind)
{
    switch (kind) {
    case FieldEditor::Line:
    case FieldEditor::KanaLine: {
        auto *edit = qobject_cast<QLineEdit *>(control);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("12"));
        return edit->text();
    }
    case FieldEditor::PostalCode: {
        auto *edit = qobject_cast<QLineEdit *>(control);
        // Clicking near the left edge puts the caret at the start, so that the seven digits fill
        // the code from its first place.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        QTest::keyClicks(edit, QStringLiteral("1000001"));
        return edit->text();
    }
    case FieldEditor::Combo: {
        auto *combo = qobject_cast<QComboBox *>(control);
        combo->setFocus();
        // Up from the second row, down from elsewhere: whichever of the first two rows is current,
        // the key press changes the choice.
        QTest::keyClick(combo, combo->currentIndex() == 1 ? Qt::Key_Up : Qt::Key_Down);
        return combo->currentText();
    }
    case FieldEditor::Date: {
        auto *date = qobject_cast<mainwin::NullableDateEdit *>(control);
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() / 3, date->height() / 2));
        QTest::keyClicks(date, QStringLiteral("1980/05/06"));
        // Tab leaves the box and so ends the entry before the value is read.
        QTest::keyClick(date, Qt::Key_Tab);
        return date->value();
    }
    case FieldEditor::Memo: {
        auto *memo = qobject_cast<QPlainTextEdit *>(control);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("12"));
        return memo->toPlainText();
    }
    case FieldEditor::Check: {
        auto *box = qobject_cast<QCheckBox *>(control);
        // A check box reacts to clicks on its indicator and text, not on empty space beside them.
        // Six pixels from the left hits the indicator however wide the box is.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        return box->isChecked();
    }
    }
    return QVariant();
}

// The kind a control of this editor is.
bool isOfKind(QWidget *control, FieldEditor kind)
{
    switch (kind) {
    // Any QLineEdit passes here, a KanaLineEdit included; the KanaLine case below is the stricter
    // one.
    case FieldEditor::Line:
    case FieldEditor::PostalCode:
        return qobject_cast<QLineEdit *>(control) != nullptr;
    case FieldEditor::KanaLine:
        return qobject_cast<mainwin::KanaLineEdit *>(control) != nullptr;
    case FieldEditor::Combo:
        return qobject_cast<QComboBox *>(control) != nullptr;
    case FieldEditor::Date:
        return qobject_cast<mainwin::NullableDateEdit *>(control) != nullptr;
    case FieldEditor::Memo:
        return qobject_cast<QPlainTextEdit *>(control) != nullptr;
    case FieldEditor::Check:
        return qobject_cast<QCheckBox *>(control) != nullptr;
    }
    return false;
}

// Bases are built in the order written and destroyed in reverse, so the profile is there before
// the session starts and outlasts it. The window must be shown because focus, clicks and keys need
// visible controls.
struct Window : TestProfile, WindowSession {
    Window() { show(); }
};

} // namespace

class FieldControlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyControlEditsItsOwnColumn_data();
    void everyControlEditsItsOwnColumn();
    void tabKeyFollowsTheCard();
};

void FieldControlsTest::everyControlEditsItsOwnColumn_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("onCard");
    for (size_t i = 0; i < mainwin::kAddressFieldCount; ++i) {
        const AddressField &field = kAddressFields[i];
        const QString caption = mainwin::fieldText(field.caption);
        // A field may have several controls on the card, and each gets its own row. The row is
        // named after the control, so a failure tells which one it was.
        for (size_t index = 0; index < field.cardControlCount(); ++index) {
            const char *name = field.cardControls[index];
            QTest::newRow(name) << int(i) << QString::fromLatin1(name) << caption << true;
        }
        if (field.printControl) {
            // A print control shares the card's caption unless the table gives it one of its own.
            const QString printCaption = field.printCaption.empty() ? caption : mainwin::fieldText(field.printCaption);
            QTest::newRow(field.printControl)
                << int(i) << QString::fromLatin1(field.printControl) << printCaption << false;
        }
    }
}

// Found by its name, labelled by its caption, and typing into it changes its
// field's column, or its reading's too, and no other field a page shows.
void FieldControlsTest::everyControlEditsItsOwnColumn()
{
    QFETCH(int, field);
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(bool, onCard);
    const AddressField &row = kAddressFields[size_t(field)];
    // A field with a kana editor on the card has an ordinary line edit on the print page.
    const FieldEditor kind = onCard || row.editor != FieldEditor::KanaLine ? row.editor : FieldEditor::Line;
    Window w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"));
    auto *widget = w.form->findChild<QWidget *>(control);
    QVERIFY(widget);
    QVERIFY(isOfKind(widget, kind));
    // A check box shows its caption itself, so it has no separate label to look for.
    if (kind == FieldEditor::Check)
        QCOMPARE(qobject_cast<QCheckBox *>(widget)->text(), label);
    else
        QCOMPARE(labelOf(widget), label);

    // This must come before typing: a control on a hidden page takes neither focus nor clicks as a
    // user's would.
    bringForward(widget);
    const QVariantList before = valuesOf(w.addresses());
    const QVariant shown = typeInto(widget, kind);
    const QVariantList after = valuesOf(w.addresses());
    const QString column = mainwin::columnName(row);
    // The record is read without posting it, so the column has to follow the control while the
    // edit is still open.
    QCOMPARE(w.addresses().value(column), shown);
    // Comparing the column with the control would also succeed if the typing had changed neither,
    // so a real change is asked for too.
    QVERIFY(before.at(field) != after.at(field));
    // Only typing on the card may also change the reading's column. For a print control the count
    // serves as an index that matches no field.
    const size_t reading = onCard ? mainwin::findAddressField(row.readingInto) : mainwin::kAddressFieldCount;
    for (int i = 0; i < int(mainwin::kAddressFieldCount); ++i) {
        // The dates no control edits are the store's to keep (the update date).
        const bool storeKept = kAddressFields[i].cardControlCount() == 0 && !kAddressFields[i].printControl;
        if (i != field && size_t(i) != reading && !storeKept)
            QVERIFY2(before.at(i) == after.at(i), qPrintable(mainwin::columnName(kAddressFields[i])));
    }
}

// The Tab key's way through the card as it has always been: the upper fields,
// the home sub-tab, the workplace sub-tab, then the two marks.
void FieldControlsTest::tabKeyFollowsTheCard()
{
    // Every neighbouring pair in this list is checked, so a control added to the card's Tab order
    // has to be added here as well.
    const char *order[] = {"plKanaDBEdit1", "DBEdit2", "DBEditHurigana", "DBEdit4", "DBEdit5", "DBEdit21",
                           "DBComboBoxSohusaki", "DBEdit22",
                           "cxDBMaskEditZip", "BitBtnZipFind", "BitBtnAddrFind", "DBEditJitakuJusho", "DBEdit8",
                           "DBEdit9", "DBEdit10", "DBEdit11", "DBEditEmail", "cxDBDateEdit1", "DBEdit26", "DBMemo1",
                           "cxDBMaskEditKinmusaki", "BitBtnZipFindKinmusaki", "BitBtnAddrFindKinmusaki",
                           "DBEditKaishaJusho1", "DBEdit19", "plKanaDBEdit2", "DBEditKaishaHurigana", "DBEdit15",
                           "DBReturnEdit2", "DBEdit17", "DBEdit23", "DBEdit24", "DBMemo2",
                           "DBReturnCheckBox1", "DBReturnCheckBox2"};
    Window w;
    QWidget *previous = nullptr;
    for (const char *name : order) {
        QWidget *widget = w.find(name);
        if (previous) {
            // The next control that takes Tab, skipping the parts of composite
            // controls (a date box's line, a combo's view).
            QWidget *next = previous->nextInFocusChain();
            // The walk stops at the expected control, or at the first other one that takes Tab and
            // lies outside the previous control. In the second case the check below fails and
            // names the control that was expected.
            while (next != widget && (!(next->focusPolicy() & Qt::TabFocus) || previous->isAncestorOf(next)))
                next = next->nextInFocusChain();
            QVERIFY2(next == widget, name);
        }
        previous = widget;
    }
}

QTEST_MAIN(FieldControlsTest)
#include "fieldcontrols_test.moc"
