#pragma once

#include "store/prompter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Answers the program's questions from a script and records every message,
// so no test waits for a person.
class ScriptedPrompter : public store::Prompter {
public:
    struct Message {
        QString kind; // the method's name: "warning", "confirmYesNo", ...
        QString text;
    };

    QList<Answer> answers; // taken from the front; Yes when empty
    QList<std::optional<qsizetype>> choices; // taken from the front; the first line when empty
    QList<QStringList> offeredLists;         // the lines of every list shown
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
    std::optional<qsizetype> chooseFromList(const QString &, const QString &text, const QStringList &items) override
    {
        offeredLists << items;
        record(QStringLiteral("chooseFromList"), text);
        return choices.isEmpty() ? std::optional<qsizetype>(0) : choices.takeFirst();
    }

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
