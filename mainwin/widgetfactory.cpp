/*
 * Creates the captions, fields and buttons that pages and dialogs lay out, with object names on
 * the fields and buttons so that code such as PrintPage::bind can use findChild. The widgets are
 * made without a parent; the caller hands them over by adding them to a layout. Once a grid is
 * filled, labelFieldsOf ties its captions to the fields beside them.
 */
#include "widgetfactory.h"

#include "mainwin/entry/maskedcaret.h"
#include "nullabledateedit.h"

#include <QCheckBox>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace mainwin {

// A family and size set on the widget itself win over a font its window is given later.
void giveOwnFont(QWidget *widget, int pixelSize)
{
    QFont font(QStringLiteral("Yu Gothic UI"));
    font.setPixelSize(pixelSize);
    widget->setFont(font);
    // Black text while enabled only: a disabled control keeps the style's grey.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    widget->setPalette(palette);
}

QLabel *fieldLabel(const QString &caption)
{
    auto *label = new QLabel(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    giveOwnFont(label);
    return label;
}

namespace {

bool isEntryField(QWidget *widget)
{
    return qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
           || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget);
}

// Searches depth first for the first entry field, or gives null. Layouts nested in the cell are
// entered, but a plain widget that contains fields is not.
QWidget *entryFieldIn(QLayoutItem *item)
{
    if (!item)
        return nullptr;
    if (QWidget *widget = item->widget())
        return isEntryField(widget) ? widget : nullptr;
    if (QLayout *layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget *field = entryFieldIn(layout->itemAt(i)))
                return field;
        }
    }
    return nullptr;
}

} // namespace

// Call it after the grid is filled, since a label is matched with what already stands to its
// right. A buddy set by the caller is kept.
void labelFieldsOf(QGridLayout *grid)
{
    for (int i = 0; i < grid->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget());
        if (!label || label->buddy())
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // The cell just past the label's span: a label in column 0 spanning 2 looks in column 2.
        // An empty cell gives null, which entryFieldIn accepts.
        if (QWidget *field = entryFieldIn(grid->itemAtPosition(row, column + columnSpan)))
            label->setBuddy(field);
    }
}

QLineEdit *namedEdit(const char *objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

QLineEdit *postalCodeEdit(const char *objectName)
{
    QLineEdit *edit = namedEdit(objectName);
    // Each 9 demands a digit and _ shows an unfilled place; the hyphen belongs to the text, so an
    // empty field still reads as "-".
    edit->setInputMask(QStringLiteral("999-9999;_"));
    keepCaretOffTheBlanks(edit);
    edit->setMaximumWidth(110);
    return edit;
}

QPlainTextEdit *namedMemo(const char *objectName)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(QString::fromLatin1(objectName));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

QComboBox *namedCombo(const char *objectName, const QStringList &items, bool editable)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->addItems(items);
    combo->setEditable(editable);
    // Adding items to an empty combo selects the first one, so the selection is cleared after
    // addItems for the field to start blank.
    combo->setCurrentIndex(-1);
    return combo;
}

QCheckBox *namedCheckBox(const char *objectName, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(objectName));
    giveOwnFont(box);
    return box;
}

NullableDateEdit *namedDateEdit(const char *objectName)
{
    auto *date = new NullableDateEdit;
    date->setObjectName(QString::fromLatin1(objectName));
    // As wide as a whole date beside the calendar button, in whatever font the
    // window is given later.
    date->setSizePolicy(QSizePolicy::Fixed, date->sizePolicy().verticalPolicy());
    return date;
}

QPushButton *commandButton(const char *objectName, const QString &caption, bool tabStop)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(objectName));
    giveOwnFont(button, 13);
    // NoFocus also covers clicks, so the field being edited keeps the focus when the button is
    // pressed.
    if (!tabStop)
        button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace mainwin
