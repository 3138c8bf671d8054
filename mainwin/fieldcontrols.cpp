/*
 * Maps the editor kind of a field to a new widget and, in a second switch, to the FieldLink
 * binding for that widget's type. Both functions must be given the same kind: binding casts the
 * control to the type expected for it and ends the program when the cast fails. A new kind needs a
 * case in both.
 */
#include "fieldcontrols.h"

#include "fieldlink.h"
#include "mainwin/entry/kanalineedit.h"
#include "nullabledateedit.h"
#include "widgetfactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace mainwin {

namespace {

// The control was made for another kind: a fault of the page, found at once.
template <typename T>
T *controlAs(QWidget *control)
{
    // qobject_cast also gives null for a null control, which the message then calls (none).
    auto *typed = qobject_cast<T *>(control);
    if (!typed)
        qFatal("control %s is not of its field's kind", control ? qPrintable(control->objectName()) : "(none)");
    return typed;
}

} // namespace

QWidget *makeFieldControl(FieldEditor kind, const char *objectName, const AddressField &field)
{
    switch (kind) {
    case FieldEditor::Line:
        return namedEdit(objectName);
    case FieldEditor::KanaLine: {
        // Created without a parent, so the caller has to give it an owner.
        auto *edit = new KanaLineEdit;
        edit->setObjectName(QString::fromLatin1(objectName));
        return edit;
    }
    case FieldEditor::PostalCode:
        return postalCodeEdit(objectName);
    case FieldEditor::Combo:
        return namedCombo(objectName, choiceItems(field.choices), false);
    case FieldEditor::Date:
        return namedDateEdit(objectName);
    case FieldEditor::Memo:
        return namedMemo(objectName);
    case FieldEditor::Check:
        return namedCheckBox(objectName, fieldText(field.caption));
    }
    // Reached only by a value outside the cases above, as each of them returns.
    qFatal("unknown field editor");
}

void bindFieldControl(FieldEditor kind, QWidget *control, store::Dataset &dataset, const AddressField &field)
{
    const QString column = columnName(field);
    switch (kind) {
    // KanaLineEdit is a QLineEdit, so one binding serves all three.
    case FieldEditor::Line:
    case FieldEditor::KanaLine:
    case FieldEditor::PostalCode:
        FieldLink::bind(controlAs<QLineEdit>(control), dataset, column);
        return;
    case FieldEditor::Combo:
        FieldLink::bind(controlAs<QComboBox>(control), dataset, column);
        return;
    case FieldEditor::Date:
        FieldLink::bind(controlAs<NullableDateEdit>(control), dataset, column);
        return;
    case FieldEditor::Memo:
        FieldLink::bind(controlAs<QPlainTextEdit>(control), dataset, column);
        return;
    case FieldEditor::Check:
        FieldLink::bind(controlAs<QCheckBox>(control), dataset, column);
        return;
    }
}

} // namespace mainwin
