#include "pendingtablefile.h"

#include "store/storeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace yorimichi {

namespace {

const QString kSuffix = QStringLiteral(".new");
const QString kJournalSuffix = QStringLiteral("-journal");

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

// The names a pending file of fileName takes: the random part is what
// QTemporaryFile puts in place of XXXXXX.
QRegularExpression pendingName(const QString &fileName)
{
    return QRegularExpression(QStringLiteral("\\A%1\\.[A-Za-z0-9]{6}%2(%3)?\\z")
                                  .arg(QRegularExpression::escape(fileName), QRegularExpression::escape(kSuffix),
                                       QRegularExpression::escape(kJournalSuffix)));
}

// A BSD lock, apart from the fcntl locks SQLite takes on the same file.
bool tryLock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

PendingTableFile::PendingTableFile(const QString &directory, const QString &fileName)
    : m_directory(directory), m_target(QDir(directory).filePath(fileName))
{
    QTemporaryFile file(m_target + QStringLiteral(".XXXXXX") + kSuffix);
    file.setAutoRemove(false);
    if (!file.open()) {
        throw store::StoreError(
            QStringLiteral("郵便番号テーブルの一時ファイルを作成できませんでした: %1 (%2)").arg(directory, file.errorString()));
    }
    m_path = file.fileName();
    // The lock lives on a descriptor of its own. SQLite opens the file by itself,
    // and closing any descriptor of ours would drop SQLite's locks: the one made
    // here is closed only when the connection is gone (commit and destructor).
    m_lock = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    if (m_lock >= 0 && !tryLock(m_lock)) {
        ::close(m_lock);
        m_lock = -1;
    }
    file.close();
    // The table is plain public data, readable like any file SQLite creates.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                      | QFile::ReadGroup | QFile::ReadOther);
}

PendingTableFile::~PendingTableFile()
{
    if (!m_committed) {
        QFile::remove(m_path);
        QFile::remove(m_path + kJournalSuffix);
    }
    if (m_lock >= 0)
        ::close(m_lock);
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

void PendingTableFile::removeLeftovers(const QString &directory, const QString &fileName)
{
    const QDir dir(directory);
    const QRegularExpression ours = pendingName(fileName);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch() || QFileInfo(dir.filePath(name)).isSymLink())
            continue;
        const QString path = dir.filePath(name);
        if (name.endsWith(kJournalSuffix)) {
            // A journal goes with its table file, or alone when that is gone.
            if (!QFileInfo::exists(path.chopped(kJournalSuffix.size())))
                QFile::remove(path);
            continue;
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (tryLock(fd)) {
            QFile::remove(path + kJournalSuffix);
            QFile::remove(path);
        }
        ::close(fd);
    }
}

} // namespace yorimichi
