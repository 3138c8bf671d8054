#pragma once

#include "store/prompter.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace guisupport {

// A button of a message box and its text; an empty text keeps Qt's own.
struct BoxButton {
    QMessageBox::StandardButton button;
    QString text;
};

// A modal message box over parent, the first button the default one, with
// the normal cursor while it is up. Gives the button pressed.
int askWithMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                      std::initializer_list<BoxButton> buttons);

// The questions and messages both programs ask, as message boxes over a window.
class MessageBoxes {
public:
    // errorTitle: the program's name, which titles the boxes of failures.
    explicit MessageBoxes(QString errorTitle) : m_errorTitle(std::move(errorTitle)) {}

    void setParentWindow(QWidget *window) { m_parent = window; }
    QWidget *parentWindow() const { return m_parent; }

    void warning(const QString &text);
    bool confirmYesNo(const QString &text);
    bool confirmOkCancel(const QString &text);
    store::Prompter::Answer confirmYesNoCancel(const QString &text);
    void information(const QString &text);
    void error(const QString &text);

private:
    QPointer<QWidget> m_parent;
    QString m_errorTitle;
};

// A prompter (Interface: store::Prompter or an interface built on it) whose
// shared questions are message boxes; each program's subclass adds its own.
template <typename Interface>
class MessageBoxPrompterFor : public Interface {
public:
    using Answer = store::Prompter::Answer;

    // Boxes are centred on this window once it is set.
    void setParentWidget(QWidget *window) { m_boxes.setParentWindow(window); }

    void warning(const QString &text) override { m_boxes.warning(text); }
    bool confirmYesNo(const QString &text) override { return m_boxes.confirmYesNo(text); }
    bool confirmOkCancel(const QString &text) override { return m_boxes.confirmOkCancel(text); }
    Answer confirmYesNoCancel(const QString &text) override { return m_boxes.confirmYesNoCancel(text); }
    void information(const QString &text) override { m_boxes.information(text); }
    void error(const QString &text) override { m_boxes.error(text); }

protected:
    explicit MessageBoxPrompterFor(const QString &errorTitle) : m_boxes(errorTitle) {}
    QWidget *parentWindow() const { return m_boxes.parentWindow(); }

private:
    MessageBoxes m_boxes;
};

} // namespace guisupport
