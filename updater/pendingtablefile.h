#pragma once

#include <QString>

namespace yorimichi {

// A new table file built beside the one it replaces. Until commit() it lives
// under a unique temporary name ("<file name>.XXXXXX.new") and is removed when
// the object goes, so a failed rebuild leaves nothing behind and the previous
// table untouched. While the object lives it holds a lock on its file, by
// which removeLeftovers() tells a run still going on from a killed one.
class PendingTableFile {
public:
    // Creates the empty temporary file in directory; throws StoreError.
    PendingTableFile(const QString &directory, const QString &fileName);
    // The database connection on the file must be closed by then.
    ~PendingTableFile();
    PendingTableFile(const PendingTableFile &) = delete;
    PendingTableFile &operator=(const PendingTableFile &) = delete;

    const QString &path() const { return m_path; }
    const QString &targetPath() const { return m_target; }

    // Puts the file in place of the target in one atomic rename. The database
    // connection on it must be closed by then. Throws StoreError.
    void commit();

    // Removes the temporary files, and their journals, that runs killed before
    // their end left in directory for fileName. Only names of that form go,
    // and none whose run still holds it.
    static void removeLeftovers(const QString &directory, const QString &fileName);

private:
    QString m_directory;
    QString m_path;
    QString m_target;
    int m_lock = -1;
    bool m_committed = false;
};

} // namespace yorimichi
