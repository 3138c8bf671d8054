#include "appsettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <optional>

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

namespace {

// The text after "name =" in the section, as it stands in the file; nothing
// when the file has no such line.
std::optional<QString> rawIniValue(const QString &fileName, const QString &section, const QString &name)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QString header = u'[' + section + u']';
    bool inSection = false;
    std::optional<QString> found;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.compare(header, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inSection && equals > 0 && line.left(equals).trimmed() == name)
            found = line.mid(equals + 1).trimmed();
    }
    return found;
}

} // namespace

QString AppSettings::readString(const QString &section, const QString &name, const QString &defaultValue) const
{
    const QVariant value = m_settings.value(key(section, name));
    if (!value.isValid())
        return defaultValue;
    // Unquoted, the file's form reads a comma as a list separator and a
    // semicolon as the start of a comment; a value written by hand (a path,
    // usually) means neither. Values this program writes are quoted when needed.
    if (const std::optional<QString> raw = rawIniValue(m_settings.fileName(), section, name);
        raw && !raw->startsWith(u'"') && (raw->contains(u',') || raw->contains(u';')))
        return *raw;
    return value.toString();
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
