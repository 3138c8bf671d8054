#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Where an imported value goes: a field of the address record, or a part
// that is joined into one (surname and given name into 氏名, prefecture,
// city, town and building into the two address lines).
namespace importing {

enum class Target : std::uint8_t {
    Ignore,
    // Fields of the address record (store::jushoLayout()).
    Simei,
    Hurigana,
    SimeiKeisho,
    Renmei,
    RenmeiKeisho,
    YubinBango,
    Jusho1,
    Jusho2,
    TelNumber,
    KeitaiNumber,
    FaxNumber,
    EMail,
    Kaishamei,
    KaishaHurigana,
    Busho1,
    Busho2,
    Yakushokumei,
    KaishaYubin,
    KaishaJusho1,
    KaishaJusho2,
    KaishaTelNumber,
    KaishaFaxNumber,
    IsInsatu,
    Sohusaki,
    Aidagara,
    Oboegaki,
    Tanjobi,
    Seibetu,
    Bikou,
    IsDispData,
    Renban,
    Sakuseibi,
    Kosinbi,
    // Parts joined into a field.
    LastName,
    FirstName,
    LastNameReading,
    FirstNameReading,
    HomePrefecture,
    HomeCity,
    HomeTown,
    HomeBuilding,
    WorkPrefecture,
    WorkCity,
    WorkTown,
    WorkBuilding,
    // 連名 beyond the first: the book holds one, the rest go to 備考.
    ExtraJointName,
    // A birthday in three columns (Thunderbird).
    BirthYear,
    BirthMonth,
    BirthDay,
    // What the next telephone column holds (Google's "Phone 1 - Label"), and
    // what the address whose parts follow is (Google's "Address 1 - Label").
    PhoneKind,
    AddressKind,
    // An address beyond home and workplace: the book has no field for it,
    // it goes into 備考 as one line.
    OtherPostalCode,
    OtherPrefecture,
    OtherCity,
    OtherTown,
    OtherBuilding,
};

inline constexpr int kTargetCount = int(Target::OtherBuilding) + 1;

// How a value is put into the form the card keeps.
enum class ValueKind {
    Text,
    Memo,       // lines kept
    Reading,    // full-width katakana
    PostalCode, // 123-4567
    Mark,       // a check box: o/x, ○/×, 1/0, TRUE/FALSE, する/しない
    Date,
    Integer,
    Destination, // 自宅 or 勤務先
};

struct TargetInfo {
    Target target;
    // The stored column of store::jushoLayout(); empty for a part.
    std::u16string_view column;
    // What the mapping dialog shows.
    std::u16string_view caption;
    // The name kept in the settings; never changes.
    std::u16string_view key;
    ValueKind kind;
};

const TargetInfo &targetInfo(Target target);
// Every target in the order the mapping dialog lists them.
const std::array<TargetInfo, kTargetCount> &allTargets();
std::optional<Target> targetForKey(QStringView key);
inline bool isStoredField(Target target) { return !targetInfo(target).column.empty(); }
// The stored column's name (empty for a part) and the caption, as Qt strings.
inline QStringView columnName(const TargetInfo &info)
{
    return QStringView(info.column.data(), qsizetype(info.column.size()));
}
inline QString caption(Target target)
{
    const std::u16string_view text = targetInfo(target).caption;
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The telephone fields: a PhoneKind before one of them may send its value to another.
bool isPhoneField(Target target);

// The three addresses a contact may have; the book holds the first two.
enum class Place : std::uint8_t { Home, Work, Other };
enum class AddressPart : std::uint8_t { PostalCode, Prefecture, City, Town, Building, Line1, Line2 };
inline constexpr int kAddressPartCount = int(AddressPart::Line2) + 1;

struct AddressSlot {
    Place place;
    AddressPart part;
};
// Where an address target belongs; nothing for a target that is no address part.
std::optional<AddressSlot> addressSlot(Target target);
// The target of a part of the home or work address (an other address has no
// lines of its own: nothing).
std::optional<Target> addressTarget(AddressSlot slot);

} // namespace importing
