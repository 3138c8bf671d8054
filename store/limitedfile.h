#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// A file from outside (a picture, a template) opened for reading only when it
// is a regular file no larger than a limit. A device, a named pipe or a folder
// is refused before a byte is read, and the open itself never waits for a
// writer, so no such name can hang the program or fill its memory.
class LimitedFile {
public:
    enum class Problem { None, CannotOpen, NotAFile, TooLarge, CannotRead };

    LimitedFile(const QString &path, qint64 maxBytes);
    ~LimitedFile();
    LimitedFile(const LimitedFile &) = delete;
    LimitedFile &operator=(const LimitedFile &) = delete;

    Problem problem() const { return m_problem; }
    // The system's text for CannotOpen (a folder too) and CannotRead.
    const QString &errorString() const { return m_error; }
    qint64 size() const { return m_size; }

    // Reads the whole file, size() bytes, into the buffer; false (and
    // CannotRead) when it cannot, or when the file changed its size meanwhile.
    bool readInto(char *buffer);
    // The same into a new byte array; empty on any problem.
    QByteArray readAll();

private:
    int m_fd = -1;
    qint64 m_size = 0;
    Problem m_problem = Problem::None;
    QString m_error;
};

} // namespace store
