#include "widgetfactory.h"

#include "maskedcaret.h"
#include "nullabledateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace mainwin {

void giveOwnFont(QWidget *widget, int pixelSize)
{
    QFont font(QStringLiteral("Yu Gothic UI"));
    font.setPixelSize(pixelSize);
    widget->setFont(font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
}

QLabel *fieldLabel(const QString &caption)
{
    auto *label = new QLabel(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    giveOwnFont(label);
    return label;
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
    date->setMaximumWidth(140);
    return date;
}

QPushButton *commandButton(const char *objectName, const QString &caption, bool tabStop)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(objectName));
    giveOwnFont(button, 13);
    if (!tabStop)
        button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace mainwin
