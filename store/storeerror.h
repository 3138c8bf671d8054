#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// A failure of the database or of a stored file that the caller cannot foresee;
// the message is meant for the user and is already in Japanese where it can be.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_sqliteCode(sqliteCode) {}
    const QString &message() const { return m_message; }
    // SQLite's extended result code when SQLite failed, else 0.
    int sqliteCode() const { return m_sqliteCode; }

private:
    QString m_message;
    int m_sqliteCode;
};

} // namespace store
