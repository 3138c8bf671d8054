#pragma once

#include "prompter.h"

#include <QList>
#include <QString>

#include <functional>

// Answers questions from a script and keeps every message it was shown.
class ScriptedPrompter : public store::Prompter {
public:
    struct Shown {
        QString kind; // "warning", "confirmYesNo", ... as the method's name
        QString text;
    };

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

    QList<Answer> answers;       // taken from the front; Yes when empty
    QList<Shown> shown;
    std::function<void(const Shown &)> onShow; // runs while the message would be up

private:
    void record(const QString &kind, const QString &text)
    {
        shown.append({kind, text});
        if (onShow)
            onShow(shown.back());
    }
    Answer next() { return answers.isEmpty() ? Answer::Yes : answers.takeFirst(); }
};
