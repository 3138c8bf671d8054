#pragma once

#include "importfields.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <utility>
#include <vector>

namespace importing {

// A picture that came with an address (a vCard's PHOTO).
struct ImportedPhoto {
    enum class Kind { None, Jpeg, Other };
    Kind kind = Kind::None;
    QByteArray bytes;
};

// A vCard's PHOTO value as the card holds it (quoted-printable undone), to be
// decoded away from the reading: the base64 of a photo is most of a card.
struct EncodedPhoto {
    QByteArray encoding; // the property's ENCODING, upper case
    QByteArray value;
};

// One address as a reader found it: values by where they go, in the file's
// order (a target may come more than once), before any joining or checking.
struct SourceRecord {
    int number = 0; // the CSV record (1 is the header) or the card, for messages
    std::vector<std::pair<Target, QString>> values;
    // The photos in the card's order; the first that is a JPEG is the photo
    // (decodedPhoto in vcardphoto.h).
    std::vector<EncodedPhoto> photos;
};

// One address as it will be stored.
struct ImportRecord {
    int number = 0;
    // By target, stored fields only: QString, bool, QDate or qint64; null where empty.
    std::array<QVariant, kTargetCount> fields{};
    // Fields whose value was longer than the field holds, cut to it.
    std::vector<Target> cut;
    // Joint names beyond the first, written into 備考.
    int extraJointNames = 0;
    ImportedPhoto photo;

    bool hasName() const;
    QString text(Target target) const { return fields[size_t(target)].toString(); }
    bool isSet(Target target) const { return !fields[size_t(target)].isNull(); }
    // Only a workplace address came: the card sends to 勤務先.
    bool onlyWorkAddress() const;
};

// How the values are taken: normalised into the card's forms, or as they
// stand (Harunire's own export, which holds them in those forms already).
enum class ValueHandling { Normalise, Verbatim };

// Joins the parts (姓 and 名 with a full-width space, the address parts into
// the two lines), puts every value into its field's form and cuts it to the
// field's size at a character boundary. A telephone or mail address that
// comes again keeps its first value, and each further different one goes into
// 備考 as 「電話: …」; the buildings of an address in two columns are joined
// with a space; any other target keeps its first non-empty value (備考 gathers
// them all). A PhoneKind sends the next telephone to the field it names; an
// AddressKind sends the address parts after it, to the next one, to the home
// or work address, or into 備考 as one line 「住所: 〒…」 when that address is
// taken, as the Other parts always go.
ImportRecord assembleRecord(const SourceRecord &source, ValueHandling handling);

} // namespace importing
