#include "harunireprogram.h"

#include "dtmjushoroku.h"
#include "formjushoroku.h"
#include "harunireapplication.h"
#include "messageboxprompter.h"
#include "rowindexprefetch.h"

namespace mainwin {

int runHarunire(int argc, char **argv, const std::function<void(TFormJushoroku &)> &whenShown)
{
    HarunireApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Kobaltia"));
    app.setApplicationName(QStringLiteral("harunire"));
    app.setDesktopFileName(QStringLiteral("harunire"));
    app.loadJapaneseTranslations();

    MessageBoxPrompter prompter;
    app.setPrompter(&prompter);

    const QString firstArgument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The address table's order is read on the side while the window is built.
    const std::unique_ptr<store::RowIndexPrefetch> prefetch = store::TDtmJushoroku::prefetchAddressOrder(firstArgument);
    TFormJushoroku form(prompter);
    prompter.setParentWindow(&form);
    // Declared after the window, so it goes first at the end.
    store::TDtmJushoroku dataModule(prompter, firstArgument, nullptr, prefetch.get());
    form.setDataModule(&dataModule);
    if (dataModule.quitRequested())
        return 1;

    form.show();
    if (whenShown)
        whenShown(form);
    return app.exec();
}

} // namespace mainwin
