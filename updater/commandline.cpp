/*
 * Turns the arguments into one answer, reading from left to right. Help, version or an error
 * returns at once, so the arguments after it are not looked at; only when the loop runs to its end
 * does the window open, with the folder if one was given.
 */
#include "commandline.h"

namespace yorimichi {

CommandLine parseCommandLine(const QStringList &arguments)
{
    OpenWindow window;
    bool haveDirectory = false;
    for (const QString &argument : arguments) {
        if (argument == u"--help" || argument == u"-h")
            return ShowHelp{};
        if (argument == u"--version")
            return ShowVersion{};
        // A mistyped option taken for the folder would put the table in a
        // new folder of that name.
        if (argument.startsWith(u"--"))
            return UsageError{QStringLiteral("不明なオプションです: %1").arg(argument)};
        // A flag of its own, not a test for empty text, so that an empty argument also counts as
        // the one folder.
        if (haveDirectory)
            return UsageError{QStringLiteral("フォルダーは1つだけ指定してください: %1").arg(argument)};
        window.tableDirectory = argument;
        haveDirectory = true;
    }
    return window;
}

QString usage()
{
    return QStringLiteral(
        "使い方:\n"
        "  yorimichi [郵便番号表のフォルダー]\n"
        "      KEN_ALL.CSV から郵便番号の表（ZipAddrs.db）を作り直すウィンドウを開きます。\n"
        "      フォルダーがないときは、プログラムと同じ場所の ZipTable に作ります。\n"
        "      ハルニレが使う表は、ハルニレのデータフォルダー（ふつうは ~/Documents/Ostrel/Harunire/Table）です。\n"
        "\n"
        "  --version               バージョンを表示します\n"
        "  -h, --help              この説明を表示します\n"
        "\n"
        "指定が正しくないと 2 で終わります。\n");
}

} // namespace yorimichi
