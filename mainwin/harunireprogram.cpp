#include "harunireprogram.h"

#include "dtmjushoroku.h"
#include "formgazousize.h"
#include "formjushoroku.h"
#include "harunireapplication.h"
#include "messageboxprompter.h"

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

    TFormJushoroku form(prompter);
    prompter.setParentWindow(&form);
    const QString firstArgument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Declared after the window, so it goes first at the end.
    store::TDtmJushoroku dataModule(prompter, firstArgument);
    form.setDataModule(&dataModule);
    if (dataModule.quitRequested())
        return 1;
    // Hidden until a photo import asks; gone before the window, which it sits over.
    photos::TFormGazouSize formGazouSize(&form);
    form.setImageSizeDialog(&formGazouSize);

    form.show();
    if (whenShown)
        whenShown(form);
    return app.exec();
}

} // namespace mainwin
