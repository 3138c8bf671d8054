#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <unistd.h>

// A copy of a directory's files that nobody may change: for a user the write
// bits go; root writes regardless of them, so for root it is a read-only mount.
// ok() is false when neither could be arranged.
class ReadOnlyDirectory {
public:
    ReadOnlyDirectory(const QString &source, const QString &path) : m_path(path)
    {
        QDir().mkpath(m_path);
        m_mounted = geteuid() == 0;
        if (m_mounted && !run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=8m"), QStringLiteral("tmpfs"), m_path})) {
            m_mounted = false;
            return;
        }
        const QStringList files = QDir(source).entryList(QDir::Files);
        for (const QString &name : files)
            QFile::copy(source + u'/' + name, m_path + u'/' + name);
        if (m_mounted) {
            m_ok = run({QStringLiteral("-o"), QStringLiteral("remount,ro"), m_path});
        } else {
            for (const QString &name : files)
                QFile::setPermissions(m_path + u'/' + name, QFile::ReadOwner | QFile::ReadGroup);
            m_ok = QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~ReadOnlyDirectory()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_path});
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory &) = delete;
    ReadOnlyDirectory &operator=(const ReadOnlyDirectory &) = delete;

    bool ok() const { return m_ok; }
    const QString &path() const { return m_path; }

private:
    static bool run(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("mount"), arguments) == 0;
    }

    QString m_path;
    bool m_mounted = false;
    bool m_ok = false;
};
