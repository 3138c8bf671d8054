#include "commandline.h"
#include "formyorimichi.h"
#include "messageboxprompter.h"
#include "version/harunireversion.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help, version and refusals are answered before any window, so they need no display.
    const yorimichi::CommandLine commandLine = yorimichi::parseCommandLine(arguments);
    if (std::holds_alternative<yorimichi::ShowHelp>(commandLine)) {
        QTextStream(stdout) << yorimichi::usage();
        return 0;
    }
    if (std::holds_alternative<yorimichi::ShowVersion>(commandLine)) {
        QTextStream(stdout) << "yorimichi " HARUNIRE_VERSION "\n";
        return 0;
    }
    if (const auto *error = std::get_if<yorimichi::UsageError>(&commandLine)) {
        QTextStream(stderr) << error->message << "\n\n" << yorimichi::usage();
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yorimichi"));
    // The desktop entry carries the title "郵便番号データ更新" for the task bar; a display
    // name would be appended to every window caption on Linux.
    QApplication::setDesktopFileName(QStringLiteral("yorimichi"));

    // Qt's own dialogs (the file dialog, standard buttons) speak Japanese too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    yorimichi::MessageBoxPrompter prompter;
    yorimichi::FormYorimichi window(std::get<yorimichi::OpenWindow>(commandLine).tableDirectory, prompter,
                                    yorimichi::FormYorimichi::Environment::system());
    prompter.setParentWidget(&window);
    window.show();
    return app.exec();
}
