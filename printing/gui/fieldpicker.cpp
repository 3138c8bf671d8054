/*
 * Shows a combo box of data sources above a list of that source's fields, and turns the
 * highlighted field into an expression that it emits for whoever edits the text. Changing the
 * source refills the list; Enter, activating an item and the button all end in the same step,
 * which emits nothing when no field is highlighted. The combo box keeps each source's name as item
 * data, apart from its label, and lookups go by that data.
 */
#include "fieldpicker.h"

#include "printing/fieldexpression.h"
#include "printing/reportfields.h"
#include "store/tablelayout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

namespace {

// Enter on a field inserts it rather than closing the dialog.
class FieldList : public QListWidget {
public:
    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The base class could emit itemActivated as well and let the key travel on to the dialog,
        // so Enter is accepted here and inserts the field once.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            onEnter();
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

} // namespace

FieldPicker::FieldPicker(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FieldPicker"));
    m_sources = new QComboBox;
    m_sources->setObjectName(QStringLiteral("FieldPickerSource"));
    m_sources->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_sources->setMinimumContentsLength(8);
    m_sources->addItem(QStringLiteral("%1（現在の行）").arg(kCurrentRecordSource), kCurrentRecordSource);
    m_sources->addItem(QStringLiteral("%1（表示されている行）").arg(kShownRecordsSource), kShownRecordsSource);
    m_sources->addItem(QStringLiteral("%1（写真）").arg(kPhotoSource), kPhotoSource);
    m_sources->addItem(QStringLiteral("%1（差出人）").arg(kSenderSource), kSenderSource);
    m_sources->addItem(QStringLiteral("%1（年賀状の記録）").arg(kNengaSource), kNengaSource);
    auto *list = new FieldList;
    list->onEnter = [this] { choose(); };
    m_fields = list;
    m_fields->setObjectName(QStringLiteral("FieldPickerFields"));
    m_fields->setMinimumHeight(120);
    m_insert = new QPushButton(QStringLiteral("項目を挿入(&I)"));
    m_insert->setObjectName(QStringLiteral("FieldPickerInsert"));
    m_insert->setAutoDefault(false);

    auto *sourceLabel = new QLabel(QStringLiteral("データ(&D)："));
    sourceLabel->setBuddy(m_sources);
    m_sources->setAccessibleName(QStringLiteral("データ"));
    auto *fieldLabel = new QLabel(QStringLiteral("項目(&F)："));
    fieldLabel->setBuddy(m_fields);
    m_fields->setAccessibleName(QStringLiteral("項目"));

    auto *top = new QHBoxLayout;
    top->addWidget(sourceLabel);
    top->addWidget(m_sources, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addWidget(fieldLabel);
    column->addWidget(m_fields, 1);
    column->addWidget(m_insert, 0, Qt::AlignRight);

    // Connected only after the combo box has its entries, since the first addItem already changes
    // the current index; the list is then filled once by hand.
    connect(m_sources, &QComboBox::currentIndexChanged, this, &FieldPicker::fillFields);
    connect(m_fields, &QListWidget::itemActivated, this, &FieldPicker::choose);
    connect(m_insert, &QPushButton::clicked, this, &FieldPicker::choose);
    fillFields();
}

void FieldPicker::setSource(const QString &source)
{
    const int index = m_sources->findData(source);
    // An unknown source gives -1 and leaves the choice as it is; a new index refills the list
    // through currentIndexChanged.
    if (index >= 0)
        m_sources->setCurrentIndex(index);
}

QString FieldPicker::source() const
{
    return m_sources->currentData().toString();
}

void FieldPicker::fillFields()
{
    m_fields->clear();
    // A source without a layout leaves the list empty, so currentExpression returns an empty
    // string and choose stays silent.
    const store::TableLayout *layout = layoutOfSource(source());
    if (!layout)
        return;
    for (const store::Column &column : layout->columns) {
        auto *item = new QListWidgetItem(QStringLiteral("%1　%2").arg(column.name, column.screenCaption()), m_fields);
        // The shown text joins name and caption, so the bare column name is kept as data for
        // building the expression.
        item->setData(Qt::UserRole, column.name);
        item->setToolTip(fieldExpression(source(), column.name));
    }
    m_fields->setCurrentRow(0);
}

QString FieldPicker::currentExpression() const
{
    const QListWidgetItem *item = m_fields->currentItem();
    return item ? fieldExpression(source(), item->data(Qt::UserRole).toString()) : QString();
}

void FieldPicker::choose()
{
    const QString expression = currentExpression();
    if (!expression.isEmpty())
        Q_EMIT fieldChosen(expression);
}

} // namespace printing
