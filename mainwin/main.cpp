#include "dtmjushoroku.h"
#include "formjushoroku.h"
#include "harunireapplication.h"
#include "messageboxprompter.h"

int main(int argc, char **argv)
{
    mainwin::HarunireApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Kobaltia"));
    app.setApplicationName(QStringLiteral("harunire"));
    app.setDesktopFileName(QStringLiteral("harunire"));
    app.loadJapaneseTranslations();

    mainwin::MessageBoxPrompter prompter;
    app.setPrompter(&prompter);

    mainwin::TFormJushoroku form(prompter);
    prompter.setParentWindow(&form);
    const QString firstArgument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Declared after the window, so it goes first at the end.
    store::TDtmJushoroku dataModule(prompter, firstArgument);
    form.setDataModule(&dataModule);
    if (dataModule.quitRequested())
        return 1;

    form.show();
    return app.exec();
}
