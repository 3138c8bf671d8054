/*
 * Runs the template installer on a temporary folder that already holds one edited file, and checks
 * that the others are copied with it left alone. The checks build on each other: the call that
 * must copy nothing relies on the folder filled by the first.
 */
#include "qtprinters.h"
#include "printing/templateinstall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

TEST(TemplateInstall, CopiesOnlyTheMissingTemplates)
{
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("hagaki_tate_jitaku.fr3"));
    {
        // The inner scope closes the file, so its bytes are on disk before the installer looks at
        // the folder.
        QFile file(mine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("my own design");
    }
    const QStringList copied = installMissingTemplates(dir.path());
    // Ten new copies, since the file written above is already there.
    EXPECT_EQ(copied.size(), 10);
    EXPECT_FALSE(copied.contains(QStringLiteral("hagaki_tate_jitaku.fr3")));
    QFile kept(mine);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("my own design"));

    for (const QString &name : fixedTemplateNames()) {
        const QFileInfo info(dir.filePath(name));
        EXPECT_TRUE(info.isFile()) << name.toStdString();
        // The user may change the copies with the designer.
        EXPECT_TRUE(info.isWritable()) << name.toStdString();
    }
    QFile copy(dir.filePath(QStringLiteral("label_jitaku.fr3")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), shippedTemplate(QStringLiteral("label_jitaku.fr3")));

    // A second start copies nothing.
    EXPECT_TRUE(installMissingTemplates(dir.path()).isEmpty());
    // Nor into a folder that is not there.
    EXPECT_TRUE(installMissingTemplates(dir.filePath(QStringLiteral("gone"))).isEmpty());
}
