/*
 * Shows the program's questions and notices as modal message boxes with Japanese captions. Every
 * public method goes through ask(), which builds a box, waits for it to close and returns the
 * standard button chosen. The confirming methods turn that button into their answer, and the
 * others ignore it.
 */
#include "messageboxprompter.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace yorimichi {

namespace {

const QString kWarningTitle = QStringLiteral("警告");
const QString kConfirmTitle = QStringLiteral("確認");
const QString kInformationTitle = QStringLiteral("情報");

QPushButton *addButton(QMessageBox &box, QMessageBox::StandardButton which, const QString &text)
{
    // The standard button keeps its role and its identity for standardButton(); only its caption
    // changes.
    QPushButton *button = box.addButton(which);
    button->setText(text);
    return button;
}

// Buttons are added in list order and the first becomes the default, so the list must not be
// empty.
QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                                const std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> &buttons)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    for (const auto &[which, label] : buttons)
        addButton(box, which, label);
    box.setDefaultButton(buttons.begin()->first);
    // Blocks in its own event loop until the user closes the box.
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace

void MessageBoxPrompter::warning(const QString &text)
{
    ask(m_parent, QMessageBox::Warning, kWarningTitle, text, {{QMessageBox::Ok, QStringLiteral("OK")}});
}

bool MessageBoxPrompter::confirmYesNo(const QString &text)
{
    // Only Yes gives true, so closing the box without choosing it refuses.
    return ask(m_parent, QMessageBox::Question, kConfirmTitle, text,
               {{QMessageBox::Yes, QStringLiteral("はい(&Y)")}, {QMessageBox::No, QStringLiteral("いいえ(&N)")}})
        == QMessageBox::Yes;
}

bool MessageBoxPrompter::confirmOkCancel(const QString &text)
{
    return ask(m_parent, QMessageBox::Question, kConfirmTitle, text,
               {{QMessageBox::Ok, QStringLiteral("OK")}, {QMessageBox::Cancel, QStringLiteral("キャンセル")}})
        == QMessageBox::Ok;
}

store::Prompter::Answer MessageBoxPrompter::confirmYesNoCancel(const QString &text)
{
    switch (ask(m_parent, QMessageBox::Question, kConfirmTitle, text,
                {{QMessageBox::Yes, QStringLiteral("はい(&Y)")},
                 {QMessageBox::No, QStringLiteral("いいえ(&N)")},
                 {QMessageBox::Cancel, QStringLiteral("キャンセル")}})) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Covers Cancel and any result that is neither Yes nor No.
    default:
        return Answer::Cancel;
    }
}

void MessageBoxPrompter::information(const QString &text)
{
    ask(m_parent, QMessageBox::Information, kInformationTitle, text, {{QMessageBox::Ok, QStringLiteral("OK")}});
}

void MessageBoxPrompter::error(const QString &text)
{
    ask(m_parent, QMessageBox::Critical, QStringLiteral("郵便番号データ更新"), text,
        {{QMessageBox::Ok, QStringLiteral("OK")}});
}

} // namespace yorimichi
