/*
 * Links widgets to sections of the user guide through a number stored as a dynamic property.
 * helpContextOf finds the number for a widget, and helpUrl turns it into a link into the local
 * guide.
 */
#include "helpcontext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>
#include <QWidget>

namespace mainwin {

void setHelpContext(QWidget *widget, int context)
{
    widget->setProperty(kHelpContextProperty, context);
}

int helpContextOf(const QWidget *widget)
{
    // A button without a number inside a group set to 28 gives 28. A null widget, or a chain with
    // no number, gives the window's context; a stored 0 counts as set.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant context = w->property(kHelpContextProperty);
        if (context.isValid())
            return context.toInt();
    }
    return kWindowHelpContext;
}

QString helpFilePath()
{
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/harunire/doc/help.html");
    if (QFileInfo::exists(installed))
        return QFileInfo(installed).canonicalFilePath();
    return QStringLiteral(HARUNIRE_SOURCE_DOC_DIR "/help.html");
}

QUrl helpUrl(int context)
{
    QUrl url = QUrl::fromLocalFile(helpFilePath());
    // Context 28 becomes the fragment "ctx-28", which the guide must have as an anchor.
    url.setFragment(QStringLiteral("ctx-%1").arg(context));
    return url;
}

} // namespace mainwin
