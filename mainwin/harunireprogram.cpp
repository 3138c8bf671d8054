/*
 * Chooses between three ways to run: print the version, work from the command line without a
 * window, or open the main window and enter the event loop. The arguments are examined before any
 * application object exists, because the batch path needs a different kind from the window path.
 */
#include "harunireprogram.h"

#include "formjushoroku.h"
#include "harunireapplication.h"
#include "harunireassembly.h"
#include "messageboxprompter.h"
#include "importing/batchimport.h"
#include "photos/formgazousize.h"
#include "printing/batchprint.h"
#include "version/harunireversion.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace mainwin {

namespace {

// QSettings finds its default storage by these names, so both paths must set them before any
// setting is read.
void nameApplication(QCoreApplication &app)
{
    app.setOrganizationName(QStringLiteral("Kobaltia"));
    app.setApplicationName(QStringLiteral("harunire"));
}

// The postal service's KEN_ALL zip installed with the program, else the one
// of the source tree the program was built from.
QString shippedKenAllZip()
{
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/harunire/postal/ken_all.zip");
    if (QFileInfo(installed).isFile())
        return QFileInfo(installed).canonicalFilePath();
    // Returned without a check that it exists. The directory is a string fixed when the program is
    // built.
    return QStringLiteral(HARUNIRE_SOURCE_POSTAL_DIR "/ken_all.zip");
}

// Printing from the command line: no window, and no display needed.
int runBatch(int argc, char **argv, const QStringList &arguments)
{
    // Qt reads this variable when the application object is created, so it must be set earlier; a
    // value chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    nameApplication(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (importing::isImportInvocation(arguments)) {
        const auto parsed = importing::parseImportArguments(arguments);
        // The parser gives either the options or an error text; bad arguments exit with 2, after
        // the message and the usage text.
        if (const auto *message = std::get_if<QString>(&parsed)) {
            err << *message << "\n\n" << printing::batchUsage();
            return 2;
        }
        // The photo width comes from the saved setting, as in the import from the window.
        return importing::runBatchImport(std::get<importing::BatchImportOptions>(parsed),
                                         photos::TFormGazouSize::savedWidth(), out, err);
    }
    const auto parsed = printing::parseBatchArguments(arguments);
    if (const auto *message = std::get_if<QString>(&parsed)) {
        err << *message << "\n\n" << printing::batchUsage();
        return 2;
    }
    const printing::BatchOptions &options = std::get<printing::BatchOptions>(parsed);
    if (options.help) {
        out << printing::batchUsage();
        return 0;
    }
    return printing::runBatchPrint(options, out, err);
}

} // namespace

int runHarunire(int argc, char **argv, const std::function<void(TFormJushoroku &)> &whenShown)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Answered before any Qt application is created, so it works without a display and wins over
    // all other arguments.
    if (arguments.contains(QStringLiteral("--version"))) {
        std::fputs("harunire " HARUNIRE_VERSION "\n", stdout);
        return 0;
    }
    if (printing::isBatchInvocation(arguments))
        return runBatch(argc, argv, arguments);

    HarunireApplication app(argc, argv);
    nameApplication(app);
    app.setDesktopFileName(QStringLiteral("harunire"));
    app.loadJapaneseTranslations();

    // Declared before the assembly, which refers to it, so that it is destroyed after it.
    MessageBoxPrompter prompter;
    app.setPrompter(&prompter);

    // The first argument, if there is one, names the book's folder: "harunire /books/a" opens
    // "/books/a", and no argument leaves it empty.
    AssemblyOptions options;
    options.firstArgument = arguments.isEmpty() ? QString() : arguments.first();
    options.prefetchAddressOrder = true;
    options.installMissingTemplates = true;
    options.shippedPostalZip = shippedKenAllZip();
    const HarunireAssembly assembly(prompter, options);
    // Leaves with exit code 1 before the window is shown or the event loop starts.
    if (assembly.quitRequested())
        return 1;

    TFormJushoroku &form = assembly.window();
    form.show();
    // Runs before the event loop, so events the callback posts are handled once exec starts.
    if (whenShown)
        whenShown(form);
    return app.exec();
}

} // namespace mainwin
