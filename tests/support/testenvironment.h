#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// A private profile and settings folder for one test: USERPROFILE points into a
// temporary directory, and the settings file lives there too. Restores both on exit.
class TestProfile {
public:
    TestProfile()
    {
        m_oldProfile = qgetenv("USERPROFILE");
        m_hadProfile = qEnvironmentVariableIsSet("USERPROFILE");
        qputenv("USERPROFILE", profile().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
    }
    ~TestProfile()
    {
        if (m_hadProfile)
            qputenv("USERPROFILE", m_oldProfile);
        else
            qunsetenv("USERPROFILE");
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
};
