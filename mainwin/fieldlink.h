#pragma once

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace store {
class Dataset;
}

namespace mainwin {

class NullableDateEdit;

// Binds one control to one column of a dataset: the control shows the current
// row (or the pending one while editing), and what the user types goes into
// the row being edited; typing in a browsing row starts editing it.
class FieldLink : public QObject {
    Q_OBJECT

public:
    static FieldLink *bind(QLineEdit *edit, store::Dataset &dataset, const QString &column);
    static FieldLink *bind(QPlainTextEdit *memo, store::Dataset &dataset, const QString &column);
    // A list of fixed items: the user's pick is written; a value outside the
    // list shows as no choice.
    static FieldLink *bind(QComboBox *combo, store::Dataset &dataset, const QString &column);
    static FieldLink *bind(QCheckBox *box, store::Dataset &dataset, const QString &column);
    static FieldLink *bind(NullableDateEdit *date, store::Dataset &dataset, const QString &column);

    int column() const { return m_column; }
    // Shows the dataset's value again.
    void refresh();

private:
    enum class Kind { Line, Memo, Combo, Check, Date };
    FieldLink(QWidget *widget, Kind kind, store::Dataset &dataset, const QString &column);

    void show(const QVariant &value);
    // Begins editing when needed and writes; false when the row could not be edited.
    void write(const QVariant &value);

    QPointer<QWidget> m_widget;
    Kind m_kind;
    store::Dataset &m_dataset;
    int m_column;
    bool m_showing = false;
    bool m_writing = false;
};

} // namespace mainwin
