#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// A failure of the database or of a stored file that the caller cannot foresee;
// the message is meant for the user and is already in Japanese where it can be.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace store
