#pragma once

#include "prompter.h"

#include <QString>
#include <cstdio>

namespace bench {

// Messages go to standard error; every question is answered yes.
class ConsolePrompter : public store::Prompter {
public:
    void warning(const QString &text) override { say("warning", text); }
    bool confirmYesNo(const QString &text) override { return say("confirm", text), true; }
    bool confirmOkCancel(const QString &text) override { return say("confirm", text), true; }
    Answer confirmYesNoCancel(const QString &text) override { return say("confirm", text), Answer::Yes; }
    void information(const QString &text) override { say("information", text); }
    void error(const QString &text) override { say("error", text); }

private:
    static void say(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "%s: %s\n", kind, text.toUtf8().constData());
    }
};

// Writes count address records with varied names, readings, addresses and
// marks into Jusho.db of dataDir (created with its layout when missing).
void fillAddressBook(const QString &dataDir, int count);

} // namespace bench
