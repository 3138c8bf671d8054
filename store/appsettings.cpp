#include "appsettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace store {

AppSettings::AppSettings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kobaltia"), applicationKey())
{
}

QString AppSettings::applicationKey()
{
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (program.isEmpty())
        program = QStringLiteral("harunire");
    return QStringLiteral("Harunire/") + program;
}

QString AppSettings::key(const QString &section, const QString &name)
{
    return section + u'/' + name;
}

bool AppSettings::contains(const QString &section, const QString &name) const
{
    return m_settings.contains(key(section, name));
}

QString AppSettings::readString(const QString &section, const QString &name, const QString &defaultValue) const
{
    const QVariant value = m_settings.value(key(section, name));
    return value.isValid() ? value.toString() : defaultValue;
}

int AppSettings::readInt(const QString &section, const QString &name, int defaultValue) const
{
    bool ok = false;
    const int value = readString(section, name, QString()).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool AppSettings::readBool(const QString &section, const QString &name, bool defaultValue) const
{
    return readInt(section, name, defaultValue ? 1 : 0) != 0;
}

void AppSettings::writeString(const QString &section, const QString &name, const QString &value)
{
    m_settings.setValue(key(section, name), value);
}

void AppSettings::writeInt(const QString &section, const QString &name, int value)
{
    writeString(section, name, QString::number(value));
}

void AppSettings::writeBool(const QString &section, const QString &name, bool value)
{
    writeString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace store
