#pragma once

#include "store/prompter.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace yorimichi {

// The questions and messages as real modal message boxes over a window.
class MessageBoxPrompter final : public store::Prompter {
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void warning(const QString &text) override;
    bool confirmYesNo(const QString &text) override;
    bool confirmOkCancel(const QString &text) override;
    Answer confirmYesNoCancel(const QString &text) override;
    void information(const QString &text) override;
    void error(const QString &text) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace yorimichi
