#pragma once

#include <QWidget>

class QComboBox;
class QListWidget;
class QPushButton;

namespace printing {

// Picks a field of the three data sources and hands over its expression,
// such as [frxDBDataset1."Simei"], for the text being edited.
class FieldPicker : public QWidget {
    Q_OBJECT

public:
    explicit FieldPicker(QWidget *parent = nullptr);

    void setSource(const QString &source);
    QString source() const;
    // The expression of the highlighted field; empty when none is.
    QString currentExpression() const;

Q_SIGNALS:
    void fieldChosen(const QString &expression);

private:
    void fillFields();
    void choose();

    QComboBox *m_sources = nullptr;
    QListWidget *m_fields = nullptr;
    QPushButton *m_insert = nullptr;
};

} // namespace printing
