/*
 * Opens a file, checks what it is and how large, and only then lets its bytes be read. The
 * constructor leaves either a problem or the size that readInto must match exactly; readAll does
 * the same into an array of its own. Once a problem is set, further reads fail at once.
 */
#include "limitedfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

LimitedFile::LimitedFile(const QString &path, qint64 maxBytes)
{
    // Non-blocking, so that opening a pipe nobody writes to returns at once.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        m_problem = Problem::CannotOpen;
        m_error = qt_error_string(errno);
        return;
    }
    struct stat status {};
    // Asking about the open descriptor, not the path, means the file checked is the file read,
    // even if the path is replaced in between.
    if (::fstat(m_fd, &status) != 0) {
        m_problem = Problem::CannotOpen;
        m_error = qt_error_string(errno);
    } else if (S_ISDIR(status.st_mode)) {
        // As the system says it for any file that is a folder.
        m_problem = Problem::CannotOpen;
        m_error = qt_error_string(EISDIR);
    } else if (!S_ISREG(status.st_mode)) {
        m_problem = Problem::NotAFile;
    } else if (status.st_size > maxBytes) {
        m_problem = Problem::TooLarge;
    }
    m_size = m_problem == Problem::None ? qint64(status.st_size) : 0;
}

LimitedFile::~LimitedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The buffer must hold size() bytes. Reading goes on from the descriptor's position, which is not
// set back, so the contents can be read once per object.
bool LimitedFile::readInto(char *buffer)
{
    if (m_problem != Problem::None)
        return false;
    qint64 done = 0;
    while (done < m_size) {
        // A read may give less than asked: for a size of 10, a first read of 6 is followed by a
        // request for 4 at offset 6.
        const ssize_t got = ::read(m_fd, buffer + done, size_t(m_size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_problem = Problem::CannotRead;
            m_error = got < 0 ? qt_error_string(errno) : QStringLiteral("ファイルが途中で短くなりました。");
            return false;
        }
        done += got;
    }
    // One more byte would mean the file grew past what was checked.
    char extra;
    ssize_t more;
    do
        more = ::read(m_fd, &extra, 1);
    while (more < 0 && errno == EINTR);
    if (more != 0) {
        m_problem = Problem::CannotRead;
        m_error = more < 0 ? qt_error_string(errno) : QStringLiteral("読んでいる間にファイルが変わりました。");
        return false;
    }
    return true;
}

QByteArray LimitedFile::readAll()
{
    if (m_problem != Problem::None)
        return QByteArray();
    QByteArray data(m_size, Qt::Uninitialized);
    if (!readInto(data.data()))
        return QByteArray();
    return data;
}

} // namespace store
