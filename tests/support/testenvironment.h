#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// A private profile, settings and cache folder for one test: USERPROFILE and
// XDG_CACHE_HOME point into a temporary directory, and the settings file lives
// there too. Restores them on exit.
class TestProfile {
public:
    TestProfile()
    {
        m_oldProfile = qgetenv("USERPROFILE");
        m_hadProfile = qEnvironmentVariableIsSet("USERPROFILE");
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        m_hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        qputenv("USERPROFILE", profile().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
    }
    ~TestProfile()
    {
        if (m_hadProfile)
            qputenv("USERPROFILE", m_oldProfile);
        else
            qunsetenv("USERPROFILE");
        if (m_hadCache)
            qputenv("XDG_CACHE_HOME", m_oldCache);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    TestProfile(const TestProfile &) = delete;
    TestProfile &operator=(const TestProfile &) = delete;

    QString profile() const { return m_dir.filePath(QStringLiteral("home")); }
    QString dataDir() const { return profile() + QStringLiteral("/Documents/Ostrel/Harunire/Table"); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldProfile;
    bool m_hadProfile = false;
    QByteArray m_oldCache;
    bool m_hadCache = false;
};
