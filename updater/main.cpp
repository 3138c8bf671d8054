#include "formyorimichi.h"
#include "messageboxprompter.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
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

    const QStringList arguments = QApplication::arguments();
    const QString tableDirectory = arguments.size() > 1 ? arguments.at(1) : QString();

    yorimichi::MessageBoxPrompter prompter;
    yorimichi::FormYorimichi window(tableDirectory, prompter, yorimichi::FormYorimichi::Environment::system());
    prompter.setParentWidget(&window);
    window.show();
    return app.exec();
}
