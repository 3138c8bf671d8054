#pragma once

#include <QString>
#include <optional>

namespace store {

class AppSettings;

// Who sends the cards: printed on postcards when set. Kept in the settings
// file's [Sender] section, one key a field.
struct Sender {
    QString name;
    QString jointNames; // one name a line
    QString postalCode; // 123-4567, or empty
    QString address1;
    QString address2;
    QString phone;

    bool isEmpty() const;
    bool operator==(const Sender &) const = default;
};

inline const QString kSenderSection = QStringLiteral("Sender");

// A field by its settings key (Name, JointNames, PostalCode, Address1,
// Address2, Phone), as templates name it too; nothing for any other key.
std::optional<QString> senderField(const Sender &sender, QStringView key);

// The sender as kept: every field trimmed, joint names a line each without
// blank lines, a postal code that reads as one in the 123-4567 form.
Sender tidiedSender(const Sender &sender);

Sender readSender(const AppSettings &settings);
void writeSender(AppSettings &settings, const Sender &sender);

// A postal code as stored: seven digits (half- or full-width, with or without
// a hyphen) become 123-4567, blank becomes empty; anything else is nothing.
std::optional<QString> storedPostalCode(const QString &typed);

} // namespace store
