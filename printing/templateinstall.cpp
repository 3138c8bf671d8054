/*
 * Fills an existing document directory with report templates held as Qt resources. Names from the
 * fixed list are checked against the directory, then loaded and written one by one; a failure
 * skips that name and the loop goes on. No state is kept, so a later call retries whatever is
 * still absent.
 */
#include "templateinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace printing {

namespace {

QString resourcePath(const QString &fileName)
{
    return QStringLiteral(":/printing/templates/") + fileName;
}

} // namespace

QStringList fixedTemplateNames()
{
    return {
        QStringLiteral("hagaki_yoko_jitaku.fr3"),    QStringLiteral("hagaki_tate_jitaku.fr3"),
        QStringLiteral("hagaki_yoko_kinmusaki.fr3"), QStringLiteral("hagaki_tate_kinmusaki.fr3"),
        QStringLiteral("hagaki_yoko_jitaku_all.fr3"), QStringLiteral("hagaki_tate_jitaku_all.fr3"),
        QStringLiteral("hagaki_yoko_kinmusaki_all.fr3"), QStringLiteral("hagaki_tate_kinmusaki_all.fr3"),
        QStringLiteral("label_jitaku.fr3"),          QStringLiteral("label_kinmusaki.fr3"),
        QStringLiteral("nenga_list.fr3"),
    };
}

// An empty result means the resource could not be opened, which the installer treats as nothing to
// copy.
QByteArray shippedTemplate(const QString &fileName)
{
    QFile file(resourcePath(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList installMissingTemplates(const QString &docDir)
{
    QStringList copied;
    if (!QFileInfo(docDir).isDir())
        return copied;
    for (const QString &name : fixedTemplateNames()) {
        const QString target = QDir(docDir).filePath(name);
        // exists() is false for a dangling link too; a link of the user's stays.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        const QByteArray content = shippedTemplate(name);
        // Content is tested before open() runs, so an empty resource creates no file.
        QFile file(target);
        // NewOnly: never over a file that appeared meanwhile.
        if (content.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // write() may only fill the buffer, so flush() brings out errors such as a full disk. A
        // partial file left behind would count as existing and block later installs.
        if (file.write(content) == content.size() && file.flush())
            copied << name;
        else
            file.remove();
    }
    return copied;
}

} // namespace printing
