#include "pendingtablefile.h"

#include "storeerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace yorimichi {

namespace {

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the rename itself survive a crash; a failure here costs nothing but that.
void syncDirectory(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

PendingTableFile::PendingTableFile(const QString &directory, const QString &fileName)
    : m_directory(directory), m_target(QDir(directory).filePath(fileName))
{
    QTemporaryFile file(m_target + QStringLiteral(".XXXXXX.new"));
    file.setAutoRemove(false);
    if (!file.open()) {
        throw store::StoreError(
            QStringLiteral("郵便番号テーブルの一時ファイルを作成できませんでした: %1 (%2)").arg(directory, file.errorString()));
    }
    m_path = file.fileName();
    // SQLite opens the file on its own; no descriptor of ours may stay open on it,
    // since closing one would drop SQLite's locks. The table is plain public data,
    // readable like any file SQLite creates.
    file.close();
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                      | QFile::ReadGroup | QFile::ReadOther);
}

PendingTableFile::~PendingTableFile()
{
    if (!m_committed) {
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }
}

void PendingTableFile::commit()
{
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int error = errno;
        throw store::StoreError(
            QStringLiteral("郵便番号テーブルを置き換えられませんでした: %1 (%2)").arg(m_target, systemErrorText(error)));
    }
    m_committed = true;
    syncDirectory(m_directory);
}

} // namespace yorimichi
