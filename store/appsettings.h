#pragma once

#include <QSettings>
#include <QString>

namespace store {

// Harunire's settings, opened for one handler and closed with the object: an
// INI file, ~/.config/Kobaltia/Harunire/<program>.conf (under XDG_CONFIG_HOME when set).
// Every value is a string; integers in decimal, booleans "1" and "0". A value
// that is missing, or an integer that is not a decimal number, reads as its default.
// A value written into the file by hand is read as written, commas and
// semicolons included.
class AppSettings {
public:
    AppSettings();
    AppSettings(const AppSettings &) = delete;
    AppSettings &operator=(const AppSettings &) = delete;

    bool contains(const QString &section, const QString &name) const;
    QString readString(const QString &section, const QString &name, const QString &defaultValue) const;
    int readInt(const QString &section, const QString &name, int defaultValue) const;
    bool readBool(const QString &section, const QString &name, bool defaultValue) const;

    void writeString(const QString &section, const QString &name, const QString &value);
    void writeInt(const QString &section, const QString &name, int value);
    void writeBool(const QString &section, const QString &name, bool value);

    // "Harunire/" and the program file's name: one settings file per program file.
    static QString applicationKey();

private:
    static QString key(const QString &section, const QString &name);
    QSettings m_settings;
};

} // namespace store
