#pragma once

#include "prompter.h"

#include <QTextStream>

namespace store {

// The data module's messages, told on a stream (standard error of a command
// run from a shell); nobody is there to answer, so every question is answered no.
class StreamPrompter : public Prompter {
public:
    explicit StreamPrompter(QTextStream &err) : m_err(err) {}
    void warning(const QString &text) override { say(text); }
    bool confirmYesNo(const QString &text) override { return say(text), false; }
    bool confirmOkCancel(const QString &text) override { return say(text), false; }
    Answer confirmYesNoCancel(const QString &text) override { return say(text), Answer::Cancel; }
    void information(const QString &text) override { say(text); }
    void error(const QString &text) override { say(errorBoxText(text)); }

private:
    void say(const QString &text) { m_err << QString(text).replace(u'\n', u' ') << Qt::endl; }
    QTextStream &m_err;
};

} // namespace store
