/*
 * Copies a store::Sender into edit widgets and builds a new one from them when asked; the record
 * passed in is not changed. The constructor fills and wires the form. OK goes through accept(),
 * which checks the postal code and either closes the dialog or keeps it open with a message.
 * Tidying happens in sender(), so the widgets keep the text as typed.
 */
#include "senderdialog.h"

#include "mainwin/entry/inputmode.h"
#include "widgetfactory.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwin {

namespace {

QLineEdit *senderEdit(const char *objectName, const QString &accessibleName, const QString &text)
{
    QLineEdit *edit = namedEdit(objectName);
    edit->setAccessibleName(accessibleName);
    edit->setText(text);
    return edit;
}

} // namespace

SenderDialog::SenderDialog(const store::Sender &sender, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSashidashinin"));
    setWindowTitle(QStringLiteral("差出人の設定"));

    m_name = senderEdit("EditSenderName", QStringLiteral("氏名"), sender.name);
    m_jointNames = new QPlainTextEdit(sender.jointNames);
    m_jointNames->setObjectName(QStringLiteral("MemoSenderJointNames"));
    m_jointNames->setAccessibleName(QStringLiteral("連名"));
    m_jointNames->setToolTip(QStringLiteral("連名は一行に一人ずつ入力します。"));
    // Tab would otherwise be typed into the text; this way it moves on, as in the one-line fields.
    m_jointNames->setTabChangesFocus(true);
    // Three text lines and 12 pixels over: a line spacing of 20 gives 72. Further names scroll.
    m_jointNames->setFixedHeight(m_jointNames->fontMetrics().lineSpacing() * 3 + 12);
    m_postalCode = senderEdit("EditSenderPostalCode", QStringLiteral("郵便番号"), sender.postalCode);
    m_postalCode->setMaximumWidth(110);
    m_address1 = senderEdit("EditSenderAddress1", QStringLiteral("住所１"), sender.address1);
    m_address2 = senderEdit("EditSenderAddress2", QStringLiteral("住所２"), sender.address2);
    m_phone = senderEdit("EditSenderPhone", QStringLiteral("電話"), sender.phone);
    // The casts give the braced list one element type, since m_jointNames is a QPlainTextEdit and
    // the others are QLineEdit.
    for (QWidget *field : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_jointNames),
                           static_cast<QWidget *>(m_address1), static_cast<QWidget *>(m_address2)})
        setInputMode(field, InputMode::Hiragana);
    for (QWidget *field : {m_postalCode, m_phone})
        setInputMode(field, InputMode::Off);

    auto *grid = new QGridLayout;
    const std::pair<const char *, QWidget *> rows[] = {
        {"氏名(&N)：", m_name},         {"連名(&J)：", m_jointNames}, {"郵便番号(&P)：", m_postalCode},
        {"住所１(&1)：", m_address1}, {"住所２(&2)：", m_address2}, {"電話(&T)：", m_phone},
    };
    int row = 0;
    for (const auto &[caption, field] : rows) {
        QLabel *label = fieldLabel(QString::fromUtf8(caption));
        // Row 1 holds the three-line joint names, so its caption stands at the top; a row inserted
        // above it must move this test.
        grid->addWidget(label, row, 0, row == 1 ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(field, row, 1);
        // The buddy makes the caption's & letter work: Alt+N puts the focus in the name field.
        label->setBuddy(field);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("LabelSenderProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    // A hidden label takes no room in the layout until accept() shows it.
    m_problem->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &SenderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    setMinimumWidth(460);
    m_name->setFocus();
}

// The values go in by position, so their order has to match the members of store::Sender.
store::Sender SenderDialog::sender() const
{
    return store::tidiedSender({m_name->text(), m_jointNames->toPlainText(), m_postalCode->text(), m_address1->text(),
                                m_address2->text(), m_phone->text()});
}

// Runs for OK, also the default button for Enter. Returning without QDialog::accept() keeps the
// dialog open, with the postal code selected so that typing replaces it.
void SenderDialog::accept()
{
    if (!store::storedPostalCode(m_postalCode->text())) {
        m_problem->setText(QStringLiteral("郵便番号は７桁の数字で入力してください。"));
        m_problem->show();
        m_postalCode->setFocus();
        m_postalCode->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace mainwin
