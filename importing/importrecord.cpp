/*
 * Turns the loose values of one source record into the typed, size-limited fields of an address. A
 * Gatherer first takes the values in file order, since a kind column affects those after it, and
 * sorts them into fields, notes and extra joint names. assembleRecord() then joins the parts,
 * fills in defaults, writes the notes into 備考, and lastly forms and cuts each stored field.
 * Cutting has to come last, because joining and forming change the length.
 */
#include "importrecord.h"

#include "contactkind.h"
#include "valueforms.h"
#include "vcardphoto.h"
#include "store/addresslayouts.h"
#include "store/cp932.h"
#include "store/dtmjushoroku.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

namespace importing {

namespace {

constexpr QChar kFullWidthSpace(u'\u3000');

// Looked up once: every value of every row asks.
int columnBytes(Target target)
{
    // Zero stands for "no byte limit" and is what parts and columns other than VarChar get; the
    // caller tests for it before cutting.
    static const std::array<int, kTargetCount> bytes = [] {
        std::array<int, kTargetCount> sizes{};
        for (const TargetInfo &info : allTargets()) {
            if (info.column.empty())
                continue;
            const store::Column &c = store::jushoLayout().column(columnName(info));
            sizes[size_t(info.target)] = c.type == store::ColumnType::VarChar ? c.size : 0;
        }
        return sizes;
    }();
    return bytes[size_t(target)];
}

// The separator appears only between two non-empty texts, so a lone surname gets no trailing
// space.
QString joined(const QString &first, const QString &second, QStringView separator)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + separator.toString() + second;
}

// The parts of one record, gathered before they are joined.
struct Gathered {
    // Indexed by Target, with parts and stored fields side by side until assembleRecord() joins
    // them.
    std::array<QString, kTargetCount> first{};
    QStringList notes;
    QStringList extraJointNames;
    bool jointNameTaken = false;
};

// The fields a contact may have several of while the book holds one: the
// first is stored, the others go into 備考 so that none is lost.
bool isContactField(Target target)
{
    return isPhoneField(target) || target == Target::EMail;
}

// A building in two columns (Outlook's Street 2 and Street 3) is joined;
// any other part keeps its first value.
void putPart(QString &into, const QString &value, AddressPart part)
{
    // A second town, for example, is dropped, while the buildings "Aビル" and "3階" become "Aビル 3階".
    if (into.isEmpty())
        into = value;
    else if (part == AddressPart::Building)
        into = joined(into, value, u" ");
}

using AddressParts = std::array<QString, kAddressPartCount>;

bool isEmpty(const AddressParts &parts)
{
    return std::all_of(parts.begin(), parts.end(), [](const QString &p) { return p.isEmpty(); });
}

// The pair \r\n is replaced before the single characters; otherwise a Windows line break would
// leave two spaces instead of one.
QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
}

// An address the book has no field for, as one line of 備考.
QString addressNote(const AddressParts &parts, ValueHandling handling)
{
    // Line1, when present, stands in for prefecture, city and town. Postal code 530-0001, 大阪府,
    // 大阪市, 北区1-1 and building Aビル give 「住所: 〒530-0001 大阪府大阪市北区1-1 Aビル」. Empty pieces are removed
    // before the join so that no double spaces appear.
    const auto at = [&](AddressPart part) { return oneLine(parts[size_t(part)]); };
    const QString code = handling == ValueHandling::Normalise ? postalCodeForm(at(AddressPart::PostalCode))
                                                              : at(AddressPart::PostalCode);
    const QString line1 = at(AddressPart::Line1).isEmpty()
                              ? at(AddressPart::Prefecture) + at(AddressPart::City) + at(AddressPart::Town)
                              : at(AddressPart::Line1);
    QStringList pieces{code.isEmpty() ? QString() : QStringLiteral("〒") + code, line1,
                       joined(at(AddressPart::Line2), at(AddressPart::Building), u" ")};
    pieces.removeAll(QString());
    return QStringLiteral("住所: ") + pieces.join(u' ');
}

// The parts an AddressKind value begins, up to the next one.
struct AddressGroup {
    KindPlace kind = KindPlace::Unsaid;
    std::optional<Place> mapped; // where its first part was assigned
    AddressParts parts{};
    // Where its line goes in 備考: the notes keep the file's order.
    qsizetype noteIndex = 0;
};

// Takes a record's values in the file's order: a kind applies to what follows it.
class Gatherer {
public:
    explicit Gatherer(ValueHandling handling) : m_handling(handling) {}
    void take(Target target, const QString &raw);
    Gathered finish();

private:
    void takeValue(Target target, const QString &value);
    void takeContact(Target target, const QString &value);
    void takeAddressPart(Target target, AddressSlot slot, const QString &value);
    void settleGroup();
    Place destination(const AddressGroup &group) const;
    bool holdsAddress(Place place) const;
    QString &field(Target target) { return m_g.first[size_t(target)]; }

    ValueHandling m_handling;
    Gathered m_g;
    std::optional<ContactKind> m_phoneKind; // for the next telephone
    std::optional<AddressGroup> m_group;
    AddressGroup m_otherAddress; // the parts of an other address outside any group
    // The different values seen so far for each contact field, under the field they ended up in
    // after any PhoneKind was applied.
    std::array<QStringList, kTargetCount> m_contactValues{};
};

void Gatherer::take(Target target, const QString &raw)
{
    // In Normalise a value of blanks alone becomes empty here and is dropped below; in Verbatim it
    // is kept.
    const QString value = m_handling == ValueHandling::Verbatim ? raw : raw.trimmed();
    // A kind belongs to the column after it even when either is empty: an
    // empty value must not hand its kind on to the next telephone or address.
    if (target == Target::PhoneKind) {
        m_phoneKind = contactKind(value);
        return;
    }
    if (target == Target::AddressKind) {
        // The previous group is settled before the new one notes its place in 備考. Settling may
        // insert a line, and notes.size() must already count it, or the new group's line would
        // land too early.
        settleGroup();
        m_group = AddressGroup{contactKind(value).place, std::nullopt, {}, m_g.notes.size()};
        return;
    }
    if (isPhoneField(target)) {
        // The exchange uses the kind up: a second telephone column without a kind of its own goes
        // to the field it was mapped to.
        if (const std::optional<ContactKind> kind = std::exchange(m_phoneKind, std::nullopt))
            target = phoneField(target, *kind);
    }
    if (target != Target::Ignore && !value.isEmpty())
        takeValue(target, value);
}

// Only non-empty values arrive here. A second 連名 joins the extra names instead of being dropped,
// whereas a second 氏名 is ignored because the field is already filled.
void Gatherer::takeValue(Target target, const QString &value)
{
    if (target == Target::Bikou) {
        m_g.notes << value;
    } else if (target == Target::ExtraJointName || (target == Target::Renmei && m_g.jointNameTaken)) {
        m_g.extraJointNames << value;
    } else if (isContactField(target)) {
        takeContact(target, value);
    } else if (const std::optional<AddressSlot> slot = addressSlot(target)) {
        takeAddressPart(target, *slot, value);
    } else if (field(target).isEmpty()) {
        field(target) = value;
        if (target == Target::Renmei)
            m_g.jointNameTaken = true;
    }
}

void Gatherer::takeContact(Target target, const QString &value)
{
    // Equality is exact, so the same number with and without hyphens counts as two. For the
    // telephone values A, A, B the field keeps A, the repeat is skipped and 備考 gets 「電話: B」.
    QStringList &values = m_contactValues[size_t(target)];
    if (values.contains(value))
        return;
    values << value;
    if (values.size() == 1)
        field(target) = value;
    else
        m_g.notes << caption(target) + QStringLiteral(": ") + oneLine(value);
}

void Gatherer::takeAddressPart(Target target, AddressSlot slot, const QString &value)
{
    if (m_group) {
        // The place of the group's first non-empty part counts for the whole group; later parts
        // are filed by part alone, even if their columns were mapped to another place.
        if (!m_group->mapped)
            m_group->mapped = slot.place;
        putPart(m_group->parts[size_t(slot.part)], value, slot.part);
    } else if (slot.place == Place::Other) {
        if (isEmpty(m_otherAddress.parts))
            m_otherAddress.noteIndex = m_g.notes.size();
        putPart(m_otherAddress.parts[size_t(slot.part)], value, slot.part);
    } else {
        putPart(field(target), value, slot.part);
    }
}

// Looks at the separate parts as well as the two lines, since nothing is joined yet at this stage.
// A postal code alone is enough to count as an address.
bool Gatherer::holdsAddress(Place place) const
{
    for (int p = 0; p < kAddressPartCount; ++p) {
        const std::optional<Target> target = addressTarget({place, AddressPart(p)});
        if (target && !m_g.first[size_t(*target)].isEmpty())
            return true;
    }
    return false;
}

// The kind's place, else where the parts were assigned; an address already
// taken sends a group of no stated place to the other one, else into 備考.
Place Gatherer::destination(const AddressGroup &group) const
{
    // An unsaid group mapped to Home goes to Home, to Work if Home is taken, and to 備考 if both
    // are. A group whose kind says Home does not move to Work when Home is taken, as that would
    // contradict the file; it goes to 備考.
    Place chosen = group.mapped.value_or(Place::Other);
    switch (group.kind) {
    case KindPlace::Home:
        chosen = Place::Home;
        break;
    case KindPlace::Work:
        chosen = Place::Work;
        break;
    case KindPlace::Unsaid:
        break;
    }
    if (chosen == Place::Other || !holdsAddress(chosen))
        return chosen;
    const Place second = chosen == Place::Home ? Place::Work : Place::Home;
    if (group.kind == KindPlace::Unsaid && !holdsAddress(second))
        return second;
    return Place::Other;
}

void Gatherer::settleGroup()
{
    if (!m_group)
        return;
    const AddressGroup group = *std::exchange(m_group, std::nullopt);
    if (isEmpty(group.parts))
        return;
    const Place place = destination(group);
    if (place == Place::Other) {
        m_g.notes.insert(group.noteIndex, addressNote(group.parts, m_handling));
        return;
    }
    // destination() returns Home or Work only while that address is still empty, so these parts do
    // not mix with those of another address.
    for (int p = 0; p < kAddressPartCount; ++p) {
        const QString &value = group.parts[size_t(p)];
        if (const std::optional<Target> target = addressTarget({place, AddressPart(p)}); target && !value.isEmpty())
            putPart(field(*target), value, AddressPart(p));
    }
}

Gathered Gatherer::finish()
{
    // The last group goes in before the loose other address. Loose parts can only come before the
    // first AddressKind, so their index is never the larger one; inserting them first would shift
    // the notes and leave the group's index one too low.
    settleGroup();
    if (!isEmpty(m_otherAddress.parts))
        m_g.notes.insert(m_otherAddress.noteIndex, addressNote(m_otherAddress.parts, m_handling));
    // Moves the result out, so a Gatherer serves one record and finish() is called once.
    return std::move(m_g);
}

Gathered gathered(const SourceRecord &source, ValueHandling handling)
{
    Gatherer gatherer(handling);
    for (const auto &[target, raw] : source.values)
        gatherer.take(target, raw);
    return gatherer.finish();
}

// Gives a null QVariant for an empty value and for a date or number that cannot be read, so a bad
// value leaves its field empty and the record still comes in. Dates and integers are parsed in
// both handlings, as their fields need a typed value.
QVariant formed(Target target, const QString &value, ValueHandling handling)
{
    const ValueKind kind = targetInfo(target).kind;
    if (value.isEmpty())
        return QVariant();
    switch (kind) {
    case ValueKind::Mark:
        // Verbatim always yields a definite answer: "true" in any case or "1" is true, anything
        // else false. Normalise leaves an unrecognised mark null.
        if (handling == ValueHandling::Verbatim)
            return value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || value == u"1";
        if (const std::optional<bool> mark = markValue(value))
            return *mark;
        return QVariant();
    case ValueKind::Date: {
        const QDate date = dateValue(value);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case ValueKind::Integer: {
        bool ok = false;
        const qint64 number = value.trimmed().toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case ValueKind::Destination:
        if (handling == ValueHandling::Verbatim)
            return value;
        if (const std::optional<QString> destination = destinationValue(value))
            return *destination;
        return QVariant();
    case ValueKind::Reading:
        return handling == ValueHandling::Verbatim ? value : katakanaReading(value);
    case ValueKind::PostalCode:
        return handling == ValueHandling::Verbatim ? value : postalCodeForm(value);
    case ValueKind::Memo:
        return value;
    case ValueKind::Text:
        if (handling == ValueHandling::Verbatim)
            return value;
        // A line field shows one line: breaks become spaces.
        return oneLine(value).trimmed();
    }
    return QVariant();
}

} // namespace

bool ImportRecord::hasName() const
{
    return !store::trimmedName(text(Target::Simei)).isEmpty();
}

// False when there is no address at all. It reads stored fields only, so it is meaningful once
// assembleRecord() has joined the parts into the lines.
bool ImportRecord::onlyWorkAddress() const
{
    const bool home = isSet(Target::YubinBango) || isSet(Target::Jusho1) || isSet(Target::Jusho2);
    const bool work = isSet(Target::KaishaYubin) || isSet(Target::KaishaJusho1) || isSet(Target::KaishaJusho2);
    return work && !home;
}

ImportRecord assembleRecord(const SourceRecord &source, ValueHandling handling)
{
    Gathered g = gathered(source, handling);
    auto &f = g.first;
    const auto at = [&](Target t) -> QString & { return f[size_t(t)]; };
    const auto fillJoined = [&](Target into, Target a, Target b, QStringView separator, ValueHandling form) {
        if (!at(into).isEmpty())
            return;
        QString left = at(a), right = at(b);
        if (form == ValueHandling::Normalise && targetInfo(a).kind == ValueKind::Reading) {
            left = katakanaReading(left);
            right = katakanaReading(right);
        }
        at(into) = joined(left, right, separator);
    };
    fillJoined(Target::Simei, Target::LastName, Target::FirstName, QStringView(&kFullWidthSpace, 1), handling);
    fillJoined(Target::Hurigana, Target::LastNameReading, Target::FirstNameReading, QStringView(&kFullWidthSpace, 1),
               handling);
    const auto fillAddress = [&](Target line1, Target line2, Target pref, Target city, Target town, Target building) {
        if (at(line1).isEmpty())
            at(line1) = at(pref) + at(city) + at(town);
        if (at(line2).isEmpty())
            at(line2) = at(building);
        else if (!at(building).isEmpty())
            at(line2) = joined(at(line2), at(building), u" ");
    };
    fillAddress(Target::Jusho1, Target::Jusho2, Target::HomePrefecture, Target::HomeCity, Target::HomeTown,
                Target::HomeBuilding);
    fillAddress(Target::KaishaJusho1, Target::KaishaJusho2, Target::WorkPrefecture, Target::WorkCity,
                Target::WorkTown, Target::WorkBuilding);

    // A missing or non-numeric month or day converts to 0, which makes the date invalid, so a
    // partial birthday is left out. 1980, 4, 5 becomes "1980-04-05" and goes through formed() like
    // a date from a single column; 1980, 2, 30 is dropped.
    if (at(Target::Tanjobi).isEmpty() && !at(Target::BirthYear).isEmpty()) {
        const QDate birthday(at(Target::BirthYear).toInt(), at(Target::BirthMonth).toInt(), at(Target::BirthDay).toInt());
        if (birthday.isValid())
            at(Target::Tanjobi) = birthday.toString(Qt::ISODate);
    }

    // Phones and western programs keep no honorific; a card printed from them
    // would go out without 様. Our own export keeps what was chosen, blank too.
    if (handling == ValueHandling::Normalise) {
        if (at(Target::SimeiKeisho).isEmpty())
            at(Target::SimeiKeisho) = QStringLiteral("様");
        if (!at(Target::Renmei).isEmpty() && at(Target::RenmeiKeisho).isEmpty())
            at(Target::RenmeiKeisho) = QStringLiteral("様");
    }

    ImportRecord record;
    record.number = source.number;
    record.photo = decodedPhoto(source.photos);
    record.extraJointNames = int(g.extraJointNames.size());
    // The extra names must join the notes before 備考 is put together, and 備考 before the loop below
    // forms and cuts it. They form its last line, so they are the first to be lost if the text is
    // too long.
    if (!g.extraJointNames.isEmpty())
        g.notes << QStringLiteral("連名: ") + g.extraJointNames.join(QStringLiteral("、"));
    at(Target::Bikou) = g.notes.join(u'\n');

    for (const TargetInfo &info : allTargets()) {
        if (info.column.empty())
            continue;
        QVariant value = formed(info.target, at(info.target), handling);
        // Dates, marks and integers are no longer strings at this point and skip the length check.
        if (value.typeId() == QMetaType::QString) {
            const int bytes = columnBytes(info.target);
            QString text = value.toString();
            // A QVariant holding an empty string is not null, and isSet() would take the field for
            // filled.
            if (text.isEmpty()) {
                value = QVariant();
            } else if (bytes > 0 && store::cp932::byteLength(text) > bytes) {
                value = store::cp932::cutToBytes(text, bytes);
                record.cut.push_back(info.target);
            }
        }
        record.fields[size_t(info.target)] = value;
    }
    return record;
}

} // namespace importing
