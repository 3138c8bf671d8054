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
    return QFileInfo(path).isDir() || QDir().mkpath(path);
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
        paths.dataDir = firstArgument;
    }

    // An empty value means no override: the tables stay in the data directory.
    const QString configured = settings.readString(QStringLiteral("Database"), QStringLiteral("Directory"), paths.dataDir);
    paths.databaseDir = configured.isEmpty() ? paths.dataDir : configured;
    return paths;
}

} // namespace store
