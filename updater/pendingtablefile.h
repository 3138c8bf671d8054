#pragma once

#include <QString>

namespace yorimichi {

// A new table file built beside the one it replaces. Until commit() it lives
// under a unique temporary name and is removed when the object goes, so a
// failed rebuild leaves nothing behind and the previous table untouched.
class PendingTableFile {
public:
    // Creates the empty temporary file in directory; throws StoreError.
    PendingTableFile(const QString &directory, const QString &fileName);
    ~PendingTableFile();
    PendingTableFile(const PendingTableFile &) = delete;
    PendingTableFile &operator=(const PendingTableFile &) = delete;

    const QString &path() const { return m_path; }
    const QString &targetPath() const { return m_target; }

    // Puts the file in place of the target in one atomic rename. The database
    // connection on it must be closed by then. Throws StoreError.
    void commit();

private:
    QString m_directory;
    QString m_path;
    QString m_target;
    bool m_committed = false;
};

} // namespace yorimichi
