#include "harunireprogram.h"

#include "printing/batchprint.h"
#include "store/dtmjushoroku.h"
#include "photos/formgazousize.h"
#include "formjushoroku.h"
#include "harunireapplication.h"
#include "messageboxprompter.h"
#include "printing/reportmodule.h"
#include "store/rowindexprefetch.h"
#include "printing/templateinstall.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace mainwin {

namespace {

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
    return QStringLiteral(HARUNIRE_SOURCE_POSTAL_DIR "/ken_all.zip");
}

// Printing from the command line: no window, and no display needed.
int runBatch(int argc, char **argv, const QStringList &arguments)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    nameApplication(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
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
    if (printing::isBatchInvocation(arguments))
        return runBatch(argc, argv, arguments);

    HarunireApplication app(argc, argv);
    nameApplication(app);
    app.setDesktopFileName(QStringLiteral("harunire"));
    app.loadJapaneseTranslations();

    MessageBoxPrompter prompter;
    app.setPrompter(&prompter);

    const QString firstArgument = arguments.isEmpty() ? QString() : arguments.first();
    // The address table's order is read on the side while the window is built.
    const std::unique_ptr<store::RowIndexPrefetch> prefetch = store::TDtmJushoroku::prefetchAddressOrder(firstArgument);
    TFormJushoroku form(prompter);
    prompter.setParentWindow(&form);
    // Declared after the window, so it goes first at the end.
    store::TDtmJushoroku dataModule(prompter, firstArgument, nullptr, prefetch.get());
    form.setDataModule(&dataModule);
    if (dataModule.quitRequested())
        return 1;
    // Hidden until a photo import asks; gone before the window, which it sits over.
    photos::TFormGazouSize formGazouSize(&form);
    form.setImageSizeDialog(&formGazouSize);
    printing::installMissingTemplates(dataModule.DocDir());
    printing::ReportModule reports(dataModule);
    form.setReports(&reports);
    prompter.setDocumentFolder(dataModule.DocDir());
    form.buildPostalTableFrom(shippedKenAllZip());

    form.show();
    if (whenShown)
        whenShown(form);
    return app.exec();
}

} // namespace mainwin
