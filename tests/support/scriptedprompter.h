#pragma once

#include "prompter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Answers the program's questions from a script and records every message,
// so no test waits for a person.
class ScriptedPrompter : public store::Prompter {
public:
    struct Message {
        QString kind; // the method's name: "warning", "confirmYesNo", ...
        QString text;
    };

    QList<Answer> answers; // taken from the front; Yes when empty
    QList<Message> messages;
    std::function<void(const Message &)> onShow; // runs while the message would be up

    void warning(const QString &text) override { record(QStringLiteral("warning"), text); }
    bool confirmYesNo(const QString &text) override
    {
        record(QStringLiteral("confirmYesNo"), text);
        return next() == Answer::Yes;
    }
    bool confirmOkCancel(const QString &text) override
    {
        record(QStringLiteral("confirmOkCancel"), text);
        return next() == Answer::Yes;
    }
    Answer confirmYesNoCancel(const QString &text) override
    {
        record(QStringLiteral("confirmYesNoCancel"), text);
        return next();
    }
    void information(const QString &text) override { record(QStringLiteral("information"), text); }
    void error(const QString &text) override { record(QStringLiteral("error"), text); }

    QStringList texts() const
    {
        QStringList list;
        for (const Message &m : messages)
            list << m.text;
        return list;
    }
    void clear() { messages.clear(); }

private:
    void record(const QString &kind, const QString &text)
    {
        messages.append({kind, text});
        if (onShow)
            onShow(messages.back());
    }
    Answer next() { return answers.isEmpty() ? Answer::Yes : answers.takeFirst(); }
};
