/*
 * Puts questions and messages to the user as modal boxes and turns the button pressed into a bool
 * or a store::Prompter::Answer. The methods all go through askWithMessageBox, which builds the
 * box, blocks in exec() and returns the pressed standard button. Button order matters to callers,
 * since the first one listed becomes the default.
 */
#include "messageboxes.h"

#include "overridecursor.h"

#include <QPushButton>

namespace guisupport {

namespace {

const QString kYes = QStringLiteral("はい(&Y)");
const QString kNo = QStringLiteral("いいえ(&N)");
const QString kCancel = QStringLiteral("キャンセル");
const QString kConfirmTitle = QStringLiteral("確認");

} // namespace

int askWithMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                      std::initializer_list<BoxButton> buttons)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    for (const BoxButton &spec : buttons) {
        QPushButton *button = box.addButton(spec.button);
        if (!spec.text.isEmpty())
            button->setText(spec.text);
    }
    // The check keeps begin() from being read on an empty list. This comes after the loop because
    // the default must be a button the box already has.
    if (buttons.size() > 0)
        box.setDefaultButton(buttons.begin()->button);
    // Long work may have set the busy cursor; a question wants the normal one.
    const OverrideCursor normal(Qt::ArrowCursor);
    // The result is computed before the cursor object goes, so a busy cursor set by the caller
    // comes back once the box is closed.
    return box.exec();
}

void MessageBoxes::warning(const QString &text)
{
    // m_parent is a QPointer, so if the window has been destroyed the box opens without a parent
    // instead of using a dangling one.
    askWithMessageBox(m_parent, QMessageBox::Warning, QStringLiteral("警告"), text, {{QMessageBox::Ok, QString()}});
}

bool MessageBoxes::confirmYesNo(const QString &text)
{
    return askWithMessageBox(m_parent, QMessageBox::Question, kConfirmTitle, text,
                             {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}})
        == QMessageBox::Yes;
}

bool MessageBoxes::confirmOkCancel(const QString &text)
{
    return askWithMessageBox(m_parent, QMessageBox::Question, kConfirmTitle, text,
                             {{QMessageBox::Ok, QString()}, {QMessageBox::Cancel, kCancel}})
        == QMessageBox::Ok;
}

store::Prompter::Answer MessageBoxes::confirmYesNoCancel(const QString &text)
{
    switch (askWithMessageBox(m_parent, QMessageBox::Question, kConfirmTitle, text,
                              {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}, {QMessageBox::Cancel, kCancel}})) {
    case QMessageBox::Yes:
        return store::Prompter::Answer::Yes;
    case QMessageBox::No:
        return store::Prompter::Answer::No;
    // Whatever is neither Yes nor No counts as Cancel, so an unexpected result cannot pass for
    // consent.
    default:
        return store::Prompter::Answer::Cancel;
    }
}

void MessageBoxes::information(const QString &text)
{
    askWithMessageBox(m_parent, QMessageBox::Information, QStringLiteral("情報"), text,
                      {{QMessageBox::Ok, QString()}});
}

void MessageBoxes::error(const QString &text)
{
    askWithMessageBox(m_parent, QMessageBox::Critical, m_errorTitle, store::errorBoxText(text),
                      {{QMessageBox::Ok, QString()}});
}

} // namespace guisupport
