/*
 * Ties one widget to one column of a dataset, in both directions. Dataset signals lead to refresh
 * and show, which put the column's value into the widget; a user's change leads from the signal
 * connected in bind to write, which opens the row for editing if needed and stores the value. Two
 * flags keep the directions from feeding each other: m_showing makes write ignore changes that
 * show causes, and m_writing holds refresh back while a value is being stored.
 */
#include "fieldlink.h"

#include "store/dataset.h"
#include "nullabledateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace mainwin {

// The widget owns the link, so the link and its connections end with it. The dataset is not owned
// and has to outlive the use of the widget.
FieldLink::FieldLink(QWidget *widget, Kind kind, store::Dataset &dataset, const QString &column)
    : QObject(widget), m_widget(widget), m_kind(kind), m_dataset(dataset),
      m_column(dataset.layout().columnIndex(column))
{
    Q_ASSERT(m_column >= 0);
    widget->setProperty("dataField", column);
    connect(&dataset, &store::Dataset::currentChanged, this, &FieldLink::refresh);
    connect(&dataset, &store::Dataset::stateChanged, this, &FieldLink::refresh);
    connect(&dataset, &store::Dataset::rowsReset, this, &FieldLink::refresh);
    connect(&dataset, &store::Dataset::fieldChanged, this, [this](int changed) {
        if (changed == m_column)
            refresh();
    });
    refresh();
}

FieldLink *FieldLink::bind(QLineEdit *edit, store::Dataset &dataset, const QString &column)
{
    auto *link = new FieldLink(edit, Kind::Line, dataset, column);
    // textEdited is not emitted by setText, so showing a value does not come back here. In a
    // masked box a bare - becomes an empty text, while 123- is stored as it stands.
    connect(edit, &QLineEdit::textEdited, link, [link, edit](const QString &) {
        QString text = edit->text();
        // A masked box with nothing typed holds only its separators.
        if (!edit->inputMask().isEmpty() && QString(text).remove(u'-').trimmed().isEmpty())
            text.clear();
        link->write(text);
    });
    return link;
}

FieldLink *FieldLink::bind(QPlainTextEdit *memo, store::Dataset &dataset, const QString &column)
{
    auto *link = new FieldLink(memo, Kind::Memo, dataset, column);
    // textChanged also fires for setPlainText, so m_showing is needed to stop the value shown from
    // being written back.
    connect(memo, &QPlainTextEdit::textChanged, link, [link, memo] { link->write(memo->toPlainText()); });
    return link;
}

FieldLink *FieldLink::bind(QComboBox *combo, store::Dataset &dataset, const QString &column)
{
    auto *link = new FieldLink(combo, Kind::Combo, dataset, column);
    connect(combo, &QComboBox::activated, link, [link, combo](int) { link->write(combo->currentText()); });
    return link;
}

FieldLink *FieldLink::bind(QCheckBox *box, store::Dataset &dataset, const QString &column)
{
    auto *link = new FieldLink(box, Kind::Check, dataset, column);
    connect(box, &QCheckBox::clicked, link, [link](bool checked) { link->write(checked); });
    return link;
}

FieldLink *FieldLink::bind(NullableDateEdit *date, store::Dataset &dataset, const QString &column)
{
    auto *link = new FieldLink(date, Kind::Date, dataset, column);
    connect(date, &NullableDateEdit::valueEdited, link, [link](const QDate &value) { link->write(value); });
    return link;
}

void FieldLink::refresh()
{
    // While this control writes, the dataset's own signals would show the
    // row as it was before the keystroke; show once the value is in.
    if (!m_widget || m_writing)
        return;
    // With no active dataset the invalid QVariant shows as empty text, an unchecked box or no
    // date.
    show(m_dataset.isActive() ? m_dataset.value(m_column) : QVariant());
}

void FieldLink::show(const QVariant &value)
{
    m_showing = true;
    switch (m_kind) {
    case Kind::Line: {
        auto *edit = static_cast<QLineEdit *>(m_widget.data());
        const QString text = value.toString();
        // write refreshes after each keystroke, and setting an equal text again would move the
        // caret to the end.
        if (edit->text() != text) {
            edit->setText(text);
            // A box not being typed into shows where its text begins, as an
            // address longer than the box is read from its start.
            if (!edit->hasFocus())
                edit->home(false);
        }
        break;
    }
    case Kind::Memo: {
        auto *memo = static_cast<QPlainTextEdit *>(m_widget.data());
        if (memo->toPlainText() != value.toString())
            memo->setPlainText(value.toString());
        break;
    }
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(m_widget.data());
        // This is -1 when the value is not in the list, which leaves a fixed combo with no
        // selection.
        const int index = combo->findText(value.toString(), Qt::MatchExactly);
        if (combo->isEditable())
            combo->setEditText(value.toString());
        else
            combo->setCurrentIndex(index);
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox *>(m_widget.data())->setChecked(value.toBool());
        break;
    case Kind::Date:
        static_cast<NullableDateEdit *>(m_widget.data())->setValue(value.toDate());
        break;
    }
    m_showing = false;
}

void FieldLink::write(const QVariant &value)
{
    if (m_showing)
        return;
    {
        // The inner block resets the flag before the refresh below, which would otherwise return
        // at once. When edit() refuses, nothing is stored and that refresh puts the old value
        // back.
        const QScopedValueRollback<bool> writing(m_writing, true);
        if (m_dataset.isEditing() || m_dataset.edit())
            m_dataset.setValue(m_column, value);
    }
    refresh();
}

} // namespace mainwin
