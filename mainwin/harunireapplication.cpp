/*
 * Extends the Qt application with font substitutes, a last handler for exceptions and Japanese
 * texts for Qt. Exceptions thrown while an event is delivered end in notify, which reports them
 * through the prompter; until setPrompter has been called they are dropped silently.
 */
#include "harunireapplication.h"

#include "store/prompter.h"
#include "store/storeerror.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace mainwin {

HarunireApplication::HarunireApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The fonts the window names are Windows fonts; show them with the
    // Japanese fonts a Linux desktop has.
    const QStringList japanese = {QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP")};
    // Qt tries the substitutes in list order when the named family is not installed.
    QFont::insertSubstitutions(QStringLiteral("Yu Gothic UI"), japanese);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), japanese);
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), japanese);
}

bool HarunireApplication::notify(QObject *receiver, QEvent *event)
{
    // Every event passes through here, nested ones too, so an exception stops at the innermost
    // delivery. Types not derived from std::exception, other than StoreError, still pass through.
    try {
        return QApplication::notify(receiver, event);
    } catch (const store::StoreError &e) {
        if (m_prompter)
            m_prompter->error(e.message());
    } catch (const std::exception &e) {
        if (m_prompter)
            m_prompter->error(QString::fromLocal8Bit(e.what()));
    }
    // Tells the sender that the event was not handled.
    return false;
}

void HarunireApplication::loadJapaneseTranslations()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const QStringList folders = {applicationDirPath() + QStringLiteral("/../share/harunire/translations"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString &folder : folders) {
        // The first folder that loads wins; a translator that fails to load is destroyed at the
        // end of its round.
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_ja"), folder)) {
            // The application becomes the owner before release, since installTranslator does not
            // take ownership and the translator must live as long as its texts are used.
            translator->setParent(this);
            installTranslator(translator.release());
            return;
        }
    }
}

} // namespace mainwin
