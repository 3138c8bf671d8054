/*
 * Offers the template dialogs' filters and completes a typed name with the template suffix where
 * it has none.
 */
#include "templatefilename.h"

#include <QFileInfo>

namespace printing {

QStringList templateFileFilters()
{
    return {QStringLiteral("レポートファイル (*.%1)").arg(kTemplateSuffix), QStringLiteral("すべてのファイル (*)")};
}

QString templateFileName(const QString &typed, bool typedNameExists)
{
    if (typed.isEmpty() || typedNameExists)
        return typed;
    // Looking at the last part alone keeps a folder's dot from counting: "a.b/card" becomes
    // "a.b/card.fr3".
    const QString name = QFileInfo(typed).fileName();
    // "name." has no extension either; the dot is not doubled.
    if (name.isEmpty() || name.endsWith(u'.'))
        return name.isEmpty() ? typed : typed + kTemplateSuffix;
    if (!QFileInfo(name).suffix().isEmpty())
        return typed;
    return typed + u'.' + kTemplateSuffix;
}

} // namespace printing
