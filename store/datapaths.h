#pragma once

#include <QString>

namespace store {

class AppSettings;
class Prompter;

// Where the address book lives, settled once at start.
struct DataPaths {
    QString dataDir;      // shown in the caption: the default or the first argument
    QString docDir;       // report templates, the CSV dialog's first folder
    QString databaseDir;  // where the tables are opened
    bool quitRequested = false;
};

// The profile directory: USERPROFILE when set, otherwise HOME.
QString profileDirectory();

// Where the tables will be opened, as resolveDataPaths() settles it, without
// creating anything or saying anything.
QString databaseDirectoryFor(const QString &profileDir, const QString &firstArgument, const AppSettings &settings);

// Creates the default directories, takes the first argument, then lets the
// settings value Database/Directory override the database directory. Failures
// are told through the prompter; start-up goes on.
DataPaths resolveDataPaths(const QString &profileDir, const QString &firstArgument, const AppSettings &settings,
                           Prompter &prompter);

} // namespace store
