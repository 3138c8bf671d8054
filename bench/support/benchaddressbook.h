#pragma once

#include "store/prompter.h"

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

// Points the program's profile (USERPROFILE), settings and cache folders into
// folder, so that a benchmark touches nothing of the user's; gives the address
// book's default data folder there, created.
QString usePrivateProfile(const QString &folder);

// Writes count address records into Jusho.db of dataDir (created with its
// layout when missing), as a real book looks: common surnames and given names
// with their readings (so many readings repeat, some differ only by a voiced
// mark or a small kana, a few are missing), home addresses from the postal
// service's KEN_ALL.CSV, a workplace for some, telephones, birthdays, remarks,
// and the marks and destinations in the proportions people use them.
void fillAddressBook(const QString &dataDir, int count);

// Writes the New Year record of every address of Jusho.db in dataDir for the
// years lastYear - years + 1 .. lastYear into Nenga.db (created when missing),
// as people keep it: most cards sent and most answered, a few mourning
// notices, now and then a note; an address with nothing recorded has no row.
// Gives the rows written.
int fillNengaRecord(const QString &dataDir, int years, int lastYear);

// Adds photos small JPEGs to Gazou.db of dataDir, made from the shared sample
// photos scaled down, spread over the first records of Jusho.db (some records
// get several). Needs a QGuiApplication or QApplication for the JPEG writer.
void fillPhotos(const QString &dataDir, int photos);

// Where the shared test data lies (KEN_ALL.CSV, photos/).
QString sharedDataDir();

} // namespace bench
