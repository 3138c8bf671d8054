#include "csvfile.h"

#include "store/storeerror.h"

namespace mainwin {

CsvFile::CsvFile(const QString &path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        fail();
}

void CsvFile::write(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size())
        fail();
}

void CsvFile::commit()
{
    // QSaveFile::commit() does not notice a short write of its buffer's last
    // part (a full disk), so that is flushed and checked first.
    if (!m_file.flush() || !m_file.commit())
        fail();
}

void CsvFile::fail()
{
    throw store::StoreError(
        QStringLiteral("CSVファイル「%1」へ書き込めませんでした。\n%2").arg(m_file.fileName(), m_file.errorString()));
}

} // namespace mainwin
