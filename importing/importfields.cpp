/*
 * Fixed compile-time tables describe what each Target is and how the address targets map to a
 * place and a part, and small lookups read them. The main table is indexed by the number of the
 * enum value, so its row order is a contract that the compiler checks; the settings key is found
 * by a linear search instead. The address table is read in both directions, from target to slot
 * and from slot to target. Nothing here changes at run time, so the references handed out stay
 * valid for the whole run.
 */
#include "importfields.h"

#include <algorithm>
#include <iterator>

namespace importing {

namespace {

using K = ValueKind;
using T = Target;

// In the order of Target.
constexpr std::array<TargetInfo, kTargetCount> kTargets{{
    {T::Ignore, u"", u"（読み込まない）", u"Ignore", K::Text},
    {T::Simei, u"Simei", u"氏名", u"Simei", K::Text},
    {T::Hurigana, u"Hurigana", u"フリガナ", u"Hurigana", K::Reading},
    {T::SimeiKeisho, u"SimeiKeisho", u"敬称", u"SimeiKeisho", K::Text},
    {T::Renmei, u"Renmei", u"連名", u"Renmei", K::Text},
    {T::RenmeiKeisho, u"RenmeiKeisho", u"連名敬称", u"RenmeiKeisho", K::Text},
    {T::YubinBango, u"YubinBango", u"郵便番号", u"YubinBango", K::PostalCode},
    {T::Jusho1, u"Jusho1", u"住所１", u"Jusho1", K::Text},
    {T::Jusho2, u"Jusho2", u"住所２", u"Jusho2", K::Text},
    {T::TelNumber, u"TelNumber", u"電話", u"TelNumber", K::Text},
    {T::KeitaiNumber, u"KeitaiNumber", u"携帯", u"KeitaiNumber", K::Text},
    {T::FaxNumber, u"FaxNumber", u"ファックス", u"FaxNumber", K::Text},
    {T::EMail, u"EMail", u"Eメール", u"EMail", K::Text},
    {T::Kaishamei, u"Kaishamei", u"勤務先名", u"Kaishamei", K::Text},
    {T::KaishaHurigana, u"KaishaHurigana", u"勤務先フリガナ", u"KaishaHurigana", K::Reading},
    {T::Busho1, u"Busho1", u"部署１", u"Busho1", K::Text},
    {T::Busho2, u"Busho2", u"部署２", u"Busho2", K::Text},
    {T::Yakushokumei, u"Yakushokumei", u"役職", u"Yakushokumei", K::Text},
    {T::KaishaYubin, u"KaishaYubin", u"勤務先〒", u"KaishaYubin", K::PostalCode},
    {T::KaishaJusho1, u"KaishaJusho1", u"勤務先住所１", u"KaishaJusho1", K::Text},
    {T::KaishaJusho2, u"KaishaJusho2", u"勤務先住所２", u"KaishaJusho2", K::Text},
    {T::KaishaTelNumber, u"KaishaTelNumber", u"勤務先電話", u"KaishaTelNumber", K::Text},
    {T::KaishaFaxNumber, u"KaishaFaxNumber", u"勤務先FAX", u"KaishaFaxNumber", K::Text},
    {T::IsInsatu, u"IsInsatu", u"印刷", u"IsInsatu", K::Mark},
    {T::Sohusaki, u"Sohusaki", u"送付先", u"Sohusaki", K::Destination},
    {T::Aidagara, u"Aidagara", u"間柄", u"Aidagara", K::Text},
    {T::Oboegaki, u"Oboegaki", u"覚書き", u"Oboegaki", K::Text},
    {T::Tanjobi, u"Tanjobi", u"誕生日", u"Tanjobi", K::Date},
    {T::Seibetu, u"Seibetu", u"性別", u"Seibetu", K::Text},
    {T::Bikou, u"Bikou", u"備考", u"Bikou", K::Memo},
    {T::IsDispData, u"IsDispData", u"表示", u"IsDispData", K::Mark},
    {T::Renban, u"Renban", u"連番", u"Renban", K::Integer},
    {T::Sakuseibi, u"Sakuseibi", u"登録日", u"Sakuseibi", K::Date},
    {T::Kosinbi, u"Kosinbi", u"更新日", u"Kosinbi", K::Date},
    {T::LastName, u"", u"姓", u"LastName", K::Text},
    {T::FirstName, u"", u"名", u"FirstName", K::Text},
    {T::LastNameReading, u"", u"姓のフリガナ", u"LastNameReading", K::Reading},
    {T::FirstNameReading, u"", u"名のフリガナ", u"FirstNameReading", K::Reading},
    {T::HomePrefecture, u"", u"自宅の都道府県", u"HomePrefecture", K::Text},
    {T::HomeCity, u"", u"自宅の市区町村", u"HomeCity", K::Text},
    {T::HomeTown, u"", u"自宅の町域・番地", u"HomeTown", K::Text},
    {T::HomeBuilding, u"", u"自宅の建物", u"HomeBuilding", K::Text},
    {T::WorkPrefecture, u"", u"勤務先の都道府県", u"WorkPrefecture", K::Text},
    {T::WorkCity, u"", u"勤務先の市区町村", u"WorkCity", K::Text},
    {T::WorkTown, u"", u"勤務先の町域・番地", u"WorkTown", K::Text},
    {T::WorkBuilding, u"", u"勤務先の建物", u"WorkBuilding", K::Text},
    {T::ExtraJointName, u"", u"連名（2人目から）", u"ExtraJointName", K::Text},
    {T::BirthYear, u"", u"誕生日の年", u"BirthYear", K::Text},
    {T::BirthMonth, u"", u"誕生日の月", u"BirthMonth", K::Text},
    {T::BirthDay, u"", u"誕生日の日", u"BirthDay", K::Text},
    {T::PhoneKind, u"", u"電話の種類（次の列の電話）", u"PhoneKind", K::Text},
    {T::AddressKind, u"", u"住所の種類（次の列からの住所）", u"AddressKind", K::Text},
    {T::OtherPostalCode, u"", u"その他の住所（郵便番号）", u"OtherPostalCode", K::PostalCode},
    {T::OtherPrefecture, u"", u"その他の住所（都道府県）", u"OtherPrefecture", K::Text},
    {T::OtherCity, u"", u"その他の住所（市区町村）", u"OtherCity", K::Text},
    {T::OtherTown, u"", u"その他の住所（町域・番地）", u"OtherTown", K::Text},
    {T::OtherBuilding, u"", u"その他の住所（建物）", u"OtherBuilding", K::Text},
}};

// Compares each row's target with its index, so a row out of place stops the build. A missing row
// is caught as well: the array has kTargetCount elements, and one left unfilled at the end gets
// the zero target, Ignore, which does not equal its index. Adding a target therefore means adding
// its row at the same position as in the enum.
constexpr bool inTargetOrder()
{
    for (int i = 0; i < kTargetCount; ++i) {
        if (int(kTargets[size_t(i)].target) != i)
            return false;
    }
    return true;
}
static_assert(inTargetOrder(), "kTargets must list the targets in the order of Target");

// EMail is not listed, since a PhoneKind must not redirect it; the record assembly adds it
// separately where several values of one field are handled.
constexpr Target kPhoneFields[] = {T::TelNumber, T::KeitaiNumber, T::FaxNumber, T::KaishaTelNumber,
                                   T::KaishaFaxNumber};

struct AddressTarget {
    Target target;
    AddressSlot slot;
};

using P = Place;
using A = AddressPart;
// Each target and each slot appears once, so a lookup has one answer in either direction. Home and
// Work have all seven parts. Other has five, without Line1 and Line2, so asking for those two
// slots gives nothing.
constexpr AddressTarget kAddressTargets[] = {
    {T::YubinBango, {P::Home, A::PostalCode}},      {T::HomePrefecture, {P::Home, A::Prefecture}},
    {T::HomeCity, {P::Home, A::City}},              {T::HomeTown, {P::Home, A::Town}},
    {T::HomeBuilding, {P::Home, A::Building}},      {T::Jusho1, {P::Home, A::Line1}},
    {T::Jusho2, {P::Home, A::Line2}},               {T::KaishaYubin, {P::Work, A::PostalCode}},
    {T::WorkPrefecture, {P::Work, A::Prefecture}},  {T::WorkCity, {P::Work, A::City}},
    {T::WorkTown, {P::Work, A::Town}},              {T::WorkBuilding, {P::Work, A::Building}},
    {T::KaishaJusho1, {P::Work, A::Line1}},         {T::KaishaJusho2, {P::Work, A::Line2}},
    {T::OtherPostalCode, {P::Other, A::PostalCode}}, {T::OtherPrefecture, {P::Other, A::Prefecture}},
    {T::OtherCity, {P::Other, A::City}},            {T::OtherTown, {P::Other, A::Town}},
    {T::OtherBuilding, {P::Other, A::Building}},
};

} // namespace

// The index is not checked: the argument must be a real enumerator. A number from outside has to
// be turned into a Target some other way, for example by targetForKey() from a stored key.
const TargetInfo &targetInfo(Target target)
{
    return kTargets[size_t(target)];
}

const std::array<TargetInfo, kTargetCount> &allTargets()
{
    return kTargets;
}

bool isPhoneField(Target target)
{
    return std::find(std::begin(kPhoneFields), std::end(kPhoneFields), target) != std::end(kPhoneFields);
}

// A postal code counts as an address part too: KaishaYubin gives Work and PostalCode, while Simei
// gives nothing.
std::optional<AddressSlot> addressSlot(Target target)
{
    for (const AddressTarget &a : kAddressTargets) {
        if (a.target == target)
            return a.slot;
    }
    return std::nullopt;
}

// The reverse of addressSlot(). Callers that loop over all the parts of a place must allow for an
// empty answer, as {Other, Line1} gives.
std::optional<Target> addressTarget(AddressSlot slot)
{
    for (const AddressTarget &a : kAddressTargets) {
        if (a.slot.place == slot.place && a.slot.part == slot.part)
            return a.target;
    }
    return std::nullopt;
}

// The comparison is exact, including upper and lower case. "Ignore" is a key like the others and
// gives Target::Ignore, so a column deliberately left out can be told from an unknown or empty
// key, which gives nothing.
std::optional<Target> targetForKey(QStringView key)
{
    const auto found = std::find_if(kTargets.begin(), kTargets.end(), [&](const TargetInfo &info) {
        return QStringView(info.key.data(), qsizetype(info.key.size())) == key;
    });
    if (found == kTargets.end())
        return std::nullopt;
    return found->target;
}

} // namespace importing
