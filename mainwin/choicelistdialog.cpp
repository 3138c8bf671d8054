/*
 * Builds a modal pick list from a title, a prompt and the lines to show, and turns its outcome
 * into a row index. The constructor routes a double click and the two buttons into QDialog's
 * accept and reject. The caller runs the dialog and then asks chosenRow(), which combines that
 * result with the list's current row.
 */
#include "choicelistdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwin {

ChoiceListDialog::ChoiceListDialog(const QString &title, const QString &text, const QStringList &items,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSentaku"));
    setWindowTitle(title);
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("LabelSentaku"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("ListBoxSentaku"));
    m_list->addItems(items);
    m_list->setAccessibleName(title);
    label->setBuddy(m_list);
    // With no items the current row stays -1, so chosenRow() gives -1 even after OK.
    if (!items.isEmpty())
        m_list->setCurrentRow(0);
    // Wide enough for the longest line, and at most about a dozen lines high.
    m_list->setMinimumWidth(std::min(m_list->sizeHintForColumn(0) + 40, 720));
    // Two items still get the height of 3 rows, and 40 items get 12 and scroll.
    m_list->setMinimumHeight(m_list->sizeHintForRow(0) * int(std::clamp<qsizetype>(items.size(), 3, 12)) + 8);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    m_list->setFocus();
}

qsizetype ChoiceListDialog::chosenRow() const
{
    // Cancelling leaves a row highlighted, so the dialog's result has to be checked before the row
    // counts as chosen.
    return result() == QDialog::Accepted ? m_list->currentRow() : -1;
}

} // namespace mainwin
