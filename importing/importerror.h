#pragma once

#include <QString>
#include <stdexcept>

namespace importing {

// A file that cannot be imported: unreadable, not text, or malformed. The
// message is the user's, in Japanese, and names the row or card where it can.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace importing
