/*
 * Settles the directories from three sources: the profile gives the default, the first argument
 * replaces the data directory, and a setting can move just the tables. resolveDataPaths() creates
 * directories and warns, while databaseDirectoryFor() only computes, and both end in
 * databaseDirectoryIn().
 */
#include "datapaths.h"

#include "appsettings.h"
#include "prompter.h"

#include <QDir>
#include <QFileInfo>

namespace store {

QString profileDirectory()
{
    const QByteArray profile = qgetenv("USERPROFILE");
    if (!profile.isEmpty())
        return QString::fromLocal8Bit(profile);
    return QString::fromLocal8Bit(qgetenv("HOME"));
}

namespace {

bool makeDirectory(const QString &path)
{
    // mkpath creates missing parent directories too.
    return QFileInfo(path).isDir() || QDir().mkpath(path);
}

} // namespace

namespace {

QString databaseDirectoryIn(const QString &dataDir, const AppSettings &settings)
{
    // An empty value means no override: the tables stay in the data directory.
    const QString configured = settings.readString(QStringLiteral("Database"), QStringLiteral("Directory"), dataDir);
    return configured.isEmpty() ? dataDir : configured;
}

} // namespace

DataPaths resolveDataPaths(const QString &profileDir, const QString &firstArgument, const AppSettings &settings,
                           Prompter &prompter)
{
    DataPaths paths;
    paths.docDir = profileDir + QStringLiteral("/Documents/Ostrel/Harunire");
    paths.dataDir = paths.docDir + QStringLiteral("/Table");

    if (!makeDirectory(paths.dataDir))
        prompter.warning(QStringLiteral("ディレクトリーを作成できませんでした。"));

    if (!firstArgument.isEmpty()) {
        if (!makeDirectory(firstArgument)) {
            prompter.warning(QStringLiteral("保存先フォルダがないか、または、作成できません。\n"
                                            "正しい保存先フォルダを指定してください。\n"
                                            "プログラムを終了します。"));
            paths.quitRequested = true;
        }
        // The argument is taken even when its directory could not be made, so callers must look at
        // quitRequested.
        paths.dataDir = firstArgument;
    }

    paths.databaseDir = databaseDirectoryIn(paths.dataDir, settings);
    return paths;
}

QString databaseDirectoryFor(const QString &profileDir, const QString &firstArgument, const AppSettings &settings)
{
    // The default path must stay the same as in resolveDataPaths(), or the two would name
    // different table directories.
    const QString dataDir =
        firstArgument.isEmpty() ? profileDir + QStringLiteral("/Documents/Ostrel/Harunire/Table") : firstArgument;
    return databaseDirectoryIn(dataDir, settings);
}

} // namespace store
