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
};

inline constexpr int kTargetCount = int(Target::BirthDay) + 1;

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

} // namespace importing
