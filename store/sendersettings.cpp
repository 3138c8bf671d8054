/*
 * Moves a sender between its struct and the settings file, and brings its fields into their stored
 * form. One table pairs each settings key with a member pointer, and the emptiness check, lookup,
 * trimming, reading and writing all loop over it. Tidying happens on reading; writing stores the
 * fields as they are given.
 */
#include "sendersettings.h"

#include "appsettings.h"

namespace store {

namespace {

struct SenderKey {
    const char *name;
    QString Sender::*field;
};

// A field missing from this table would be neither saved, read, trimmed nor counted by isEmpty().
const SenderKey kSenderKeys[] = {
    {"Name", &Sender::name},         {"JointNames", &Sender::jointNames}, {"PostalCode", &Sender::postalCode},
    {"Address1", &Sender::address1}, {"Address2", &Sender::address2},     {"Phone", &Sender::phone},
};

// Blank lines and the spaces around each line are dropped; a name a line.
QString tidyLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(u'\n');
}

} // namespace

bool Sender::isEmpty() const
{
    for (const SenderKey &key : kSenderKeys) {
        if (!(this->*key.field).trimmed().isEmpty())
            return false;
    }
    return true;
}

std::optional<QString> senderField(const Sender &sender, QStringView key)
{
    for (const SenderKey &k : kSenderKeys) {
        if (key == QLatin1StringView(k.name))
            return sender.*k.field;
    }
    return std::nullopt;
}

Sender tidiedSender(const Sender &sender)
{
    Sender tidied = sender;
    for (const SenderKey &key : kSenderKeys)
        tidied.*key.field = (tidied.*key.field).trimmed();
    // Runs after the trimming, which touches only the two ends of the text and not its inner
    // lines.
    tidied.jointNames = tidyLines(tidied.jointNames);
    // A code that cannot be read as one stays as typed: "1234567" becomes "123-4567", but "12-34"
    // is kept.
    tidied.postalCode = storedPostalCode(tidied.postalCode).value_or(tidied.postalCode);
    return tidied;
}

Sender readSender(const AppSettings &settings)
{
    Sender sender;
    for (const SenderKey &key : kSenderKeys)
        sender.*key.field = settings.readString(kSenderSection, QLatin1StringView(key.name), QString());
    return tidiedSender(sender);
}

void writeSender(AppSettings &settings, const Sender &sender)
{
    for (const SenderKey &key : kSenderKeys)
        settings.writeString(kSenderSection, QLatin1StringView(key.name), sender.*key.field);
}

std::optional<QString> storedPostalCode(const QString &typed)
{
    QString digits;
    // Hyphens are skipped wherever they stand, so "12-34567" also gives "123-4567"; a space
    // between digits gives nothing.
    for (const QChar c : typed.trimmed()) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c >= u'０' && c <= u'９')
            digits += QChar(c.unicode() - u'０' + u'0');
        else if (c != u'-' && c != u'－' && c != u'‐' && c != u'ー')
            return std::nullopt;
    }
    // Hyphens alone are refused, while blank input is a valid empty code.
    if (digits.isEmpty() && !typed.trimmed().isEmpty())
        return std::nullopt;
    if (digits.isEmpty())
        return QString();
    if (digits.size() != 7)
        return std::nullopt;
    return digits.left(3) + u'-' + digits.mid(3);
}

} // namespace store
