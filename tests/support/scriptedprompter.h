#pragma once

#include "prompter.h"

#include <QString>
#include <QStringList>
#include <deque>

// Answers the program's questions from a script and records every message,
// so no test waits for a person.
class ScriptedPrompter : public store::Prompter {
public:
    struct Message {
        QString kind;
        QString text;
    };

    std::deque<Answer> answers; // taken in order; Yes when empty
    std::vector<Message> messages;

    void warning(const QString &text) override { messages.push_back({QStringLiteral("warning"), text}); }
    bool confirmYesNo(const QString &text) override
    {
        messages.push_back({QStringLiteral("confirm"), text});
        return take() == Answer::Yes;
    }
    bool confirmOkCancel(const QString &text) override
    {
        messages.push_back({QStringLiteral("confirm"), text});
        return take() == Answer::Yes;
    }
    Answer confirmYesNoCancel(const QString &text) override
    {
        messages.push_back({QStringLiteral("confirm"), text});
        return take();
    }
    void information(const QString &text) override { messages.push_back({QStringLiteral("information"), text}); }
    void error(const QString &text) override { messages.push_back({QStringLiteral("error"), text}); }

    QStringList texts() const
    {
        QStringList list;
        for (const Message &m : messages)
            list << m.text;
        return list;
    }
    void clear() { messages.clear(); }

private:
    Answer take()
    {
        if (answers.empty())
            return Answer::Yes;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};
