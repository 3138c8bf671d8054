#pragma once

#include <QSaveFile>

namespace mainwin {

// A CSV file written whole or not at all: until commit() the bytes go to a
// temporary file, and the target keeps what it held. Every failure throws
// StoreError naming the file.
class CsvFile {
public:
    explicit CsvFile(const QString &path);
    void write(const QByteArray &bytes);
    void commit();

private:
    [[noreturn]] void fail();

    QSaveFile m_file;
};

} // namespace mainwin
