#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

namespace yorimichi {

// Builds a book's first postal-code table from the KEN_ALL zip shipped with
// the program, with Yorimichi's import and all its checks, on a thread of its
// own: the table appears whole, in one rename, or not at all.
class ShippedTableBuild : public QObject {
    Q_OBJECT
public:
    explicit ShippedTableBuild(QObject *parent = nullptr);
    // A run still going is stopped and waited for; it leaves the table as it was.
    ~ShippedTableBuild() override;
    ShippedTableBuild(const ShippedTableBuild &) = delete;
    ShippedTableBuild &operator=(const ShippedTableBuild &) = delete;

    // Begins building ZipAddrs.db in tableDirectory from zipPath; once only.
    void start(const QString &tableDirectory, const QString &zipPath);
    bool isRunning() const { return m_running; }
    // Why the run failed; empty while it runs and after a success.
    const QString &failure() const { return m_failure; }

Q_SIGNALS:
    // On the object's own thread, when the run is over: built is true when
    // the table was put in place.
    void finished(bool built);

private:
    void finish(bool built, const QString &failure);

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    bool m_running = false;
    QString m_failure;
};

} // namespace yorimichi
