/*
 * Decides what each column of a CSV file becomes and turns rows into source records.
 * presetForHeader() guesses the program from the header names, and mappingFor() looks each name up
 * in that preset's tables and gives one target per column. mappedRecord() then pairs a row's
 * values with those targets by position, so a mapping fits just the rows laid out like its header.
 * rememberMapping() and rememberedMapping() keep a mapping in the settings under a hash of the
 * header.
 */
#include "csvmapping.h"

#include "store/addresslayouts.h"
#include "store/appsettings.h"
#include "texttools/hanzenmark.h"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>
#include <utility>

namespace importing {

namespace {

using T = Target;

struct NameRule {
    const char16_t *name;
    Target target;
    // A lesser column of its field that a program writes before the main
    // one: taken after the other columns, so that the main one fills the field.
    bool later = false;
};

// Header names compared without case, blanks and width differences.
QString headerKey(const QString &name)
{
    // These steps shape the file's names and the tables' names alike, so "First_Name", "first
    // name" and "FIRST NAME" all give "firstname". Two names that differ just in case, blanks or
    // underscores can't have different rules in one table.
    QString key = texttools::ZenEisuToHan(name).toLower();
    key.remove(u' ');
    key.remove(u'\u3000');
    key.remove(u'_');
    key.replace(u'（', u'(').replace(u'）', u')');
    // Full-width digits (住所１) are folded by ZenEisuToHan.
    return key;
}

// Also the fallback for the Google, Outlook and Thunderbird presets, where mappingFor() tries it
// after their own tables. A name added here therefore takes effect in those files too when their
// own tables lack it.
constexpr NameRule kJapaneseNames[] = {
    {u"氏名", T::Simei}, {u"名前", T::Simei}, {u"お名前", T::Simei}, {u"宛名", T::Simei}, {u"name", T::Simei},
    {u"姓", T::LastName}, {u"苗字", T::LastName}, {u"名字", T::LastName}, {u"名", T::FirstName},
    {u"フリガナ", T::Hurigana}, {u"ふりがな", T::Hurigana}, {u"よみがな", T::Hurigana}, {u"読み", T::Hurigana},
    {u"よみ", T::Hurigana}, {u"カナ", T::Hurigana}, {u"氏名フリガナ", T::Hurigana}, {u"氏名(フリガナ)", T::Hurigana},
    {u"姓フリガナ", T::LastNameReading}, {u"姓ふりがな", T::LastNameReading}, {u"セイ", T::LastNameReading},
    {u"せい", T::LastNameReading}, {u"姓(フリガナ)", T::LastNameReading}, {u"姓(ふりがな)", T::LastNameReading},
    {u"名フリガナ", T::FirstNameReading}, {u"名ふりがな", T::FirstNameReading}, {u"メイ", T::FirstNameReading},
    {u"めい", T::FirstNameReading}, {u"名(フリガナ)", T::FirstNameReading}, {u"名(ふりがな)", T::FirstNameReading},
    {u"敬称", T::SimeiKeisho}, {u"連名", T::Renmei}, {u"連名1", T::Renmei}, {u"連名2", T::ExtraJointName},
    {u"連名3", T::ExtraJointName}, {u"連名4", T::ExtraJointName}, {u"連名5", T::ExtraJointName},
    {u"連名敬称", T::RenmeiKeisho}, {u"連名敬称1", T::RenmeiKeisho},
    {u"郵便番号", T::YubinBango}, {u"〒", T::YubinBango}, {u"郵便", T::YubinBango}, {u"自宅郵便番号", T::YubinBango},
    {u"住所", T::Jusho1}, {u"住所1", T::Jusho1}, {u"自宅住所", T::Jusho1}, {u"自宅住所1", T::Jusho1},
    {u"住所2", T::Jusho2}, {u"自宅住所2", T::Jusho2},
    {u"都道府県", T::HomePrefecture}, {u"市区町村", T::HomeCity}, {u"町域", T::HomeTown}, {u"番地", T::HomeTown},
    {u"町名番地", T::HomeTown}, {u"町名・番地", T::HomeTown}, {u"町域・番地", T::HomeTown},
    {u"建物", T::HomeBuilding}, {u"建物名", T::HomeBuilding}, {u"マンション名", T::HomeBuilding},
    {u"電話", T::TelNumber}, {u"電話番号", T::TelNumber}, {u"自宅電話", T::TelNumber}, {u"tel", T::TelNumber},
    {u"携帯", T::KeitaiNumber}, {u"携帯電話", T::KeitaiNumber}, {u"携帯番号", T::KeitaiNumber},
    {u"fax", T::FaxNumber}, {u"ファックス", T::FaxNumber}, {u"ファクス", T::FaxNumber},
    {u"メール", T::EMail}, {u"メールアドレス", T::EMail}, {u"eメール", T::EMail}, {u"e-mail", T::EMail},
    {u"email", T::EMail},
    {u"会社名", T::Kaishamei}, {u"会社", T::Kaishamei}, {u"勤務先", T::Kaishamei}, {u"勤務先名", T::Kaishamei},
    {u"会社名フリガナ", T::KaishaHurigana}, {u"勤務先フリガナ", T::KaishaHurigana},
    {u"部署", T::Busho1}, {u"部署名", T::Busho1}, {u"部署1", T::Busho1}, {u"部署2", T::Busho2},
    {u"役職", T::Yakushokumei}, {u"役職名", T::Yakushokumei},
    {u"勤務先〒", T::KaishaYubin}, {u"勤務先郵便番号", T::KaishaYubin}, {u"会社郵便番号", T::KaishaYubin},
    {u"勤務先住所", T::KaishaJusho1}, {u"勤務先住所1", T::KaishaJusho1}, {u"会社住所", T::KaishaJusho1},
    {u"勤務先住所2", T::KaishaJusho2}, {u"勤務先電話", T::KaishaTelNumber}, {u"会社電話", T::KaishaTelNumber},
    {u"勤務先fax", T::KaishaFaxNumber}, {u"会社fax", T::KaishaFaxNumber},
    {u"誕生日", T::Tanjobi}, {u"生年月日", T::Tanjobi}, {u"メモ", T::Bikou}, {u"備考", T::Bikou},
    {u"ノート", T::Bikou}, {u"印刷", T::IsInsatu}, {u"印刷する", T::IsInsatu}, {u"印刷対象", T::IsInsatu},
    {u"性別", T::Seibetu}, {u"間柄", T::Aidagara}, {u"続柄", T::Aidagara}, {u"関係", T::Aidagara},
    {u"送付先", T::Sohusaki}, {u"表示", T::IsDispData}, {u"覚書き", T::Oboegaki}, {u"覚書", T::Oboegaki},
    {u"生年", T::BirthYear}, {u"誕生年", T::BirthYear}, {u"誕生月", T::BirthMonth},
};

// Names without a number, and those of the first organization: "Organization 1 - Name" goes
// through lookUpNumbered() first, finds no rule there and is then found here. "Organization 2 -
// Name" has no rule in either Google table.
constexpr NameRule kGoogleNames[] = {
    {u"name", T::Simei}, {u"given name", T::FirstName}, {u"first name", T::FirstName},
    {u"family name", T::LastName}, {u"last name", T::LastName}, {u"yomi name", T::Hurigana},
    {u"given name yomi", T::FirstNameReading}, {u"family name yomi", T::LastNameReading},
    {u"phonetic first name", T::FirstNameReading}, {u"phonetic last name", T::LastNameReading},
    {u"birthday", T::Tanjobi}, {u"notes", T::Bikou}, {u"gender", T::Seibetu},
    {u"organization 1 - name", T::Kaishamei}, {u"organization name", T::Kaishamei},
    {u"organization 1 - yomi name", T::KaishaHurigana}, {u"organization 1 - title", T::Yakushokumei},
    {u"organization title", T::Yakushokumei}, {u"organization 1 - department", T::Busho1},
    {u"organization department", T::Busho1},
};

// Google numbers its groups of columns ("Phone 3 - Value", "Address 2 - City")
// as far as the contacts need: # stands for any number. The first address is
// taken as the home one and the second as the workplace, unless its Type says.
struct NumberedRule {
    const char16_t *name;
    Target first, second, further;
};

// Telephones and e-mails keep one target whatever their number, while an address changes field
// with it: city 1 goes to HomeCity, city 2 to WorkCity, city 3 and up to OtherCity.
constexpr NumberedRule kGoogleNumberedNames[] = {
    // Google's exports since 2023 say "Label" where the older ones said "Type".
    {u"phone # - type", T::PhoneKind, T::PhoneKind, T::PhoneKind},
    {u"phone # - label", T::PhoneKind, T::PhoneKind, T::PhoneKind},
    {u"phone # - value", T::TelNumber, T::TelNumber, T::TelNumber},
    {u"e-mail # - value", T::EMail, T::EMail, T::EMail},
    {u"address # - type", T::AddressKind, T::AddressKind, T::AddressKind},
    {u"address # - label", T::AddressKind, T::AddressKind, T::AddressKind},
    {u"address # - postal code", T::YubinBango, T::KaishaYubin, T::OtherPostalCode},
    {u"address # - region", T::HomePrefecture, T::WorkPrefecture, T::OtherPrefecture},
    {u"address # - city", T::HomeCity, T::WorkCity, T::OtherCity},
    {u"address # - street", T::HomeTown, T::WorkTown, T::OtherTown},
    {u"address # - extended address", T::HomeBuilding, T::WorkBuilding, T::OtherBuilding},
};

// Street 2 and street 3 share the building field. Car Phone alone is marked later, because it
// shares KeitaiNumber with Mobile Phone and would otherwise come first in the record when its
// column does.
constexpr NameRule kOutlookNames[] = {
    {u"first name", T::FirstName}, {u"last name", T::LastName}, {u"given yomi", T::FirstNameReading},
    {u"surname yomi", T::LastNameReading}, {u"e-mail address", T::EMail}, {u"e-mail 2 address", T::EMail},
    {u"e-mail 3 address", T::EMail}, {u"home street", T::HomeTown},
    {u"home street 2", T::HomeBuilding}, {u"home street 3", T::HomeBuilding}, {u"home city", T::HomeCity},
    {u"home state", T::HomePrefecture}, {u"home postal code", T::YubinBango}, {u"business street", T::WorkTown},
    {u"business street 2", T::WorkBuilding}, {u"business street 3", T::WorkBuilding},
    {u"business city", T::WorkCity}, {u"business state", T::WorkPrefecture},
    {u"business postal code", T::KaishaYubin}, {u"other street", T::OtherTown},
    {u"other street 2", T::OtherBuilding}, {u"other street 3", T::OtherBuilding}, {u"other city", T::OtherCity},
    {u"other state", T::OtherPrefecture}, {u"other postal code", T::OtherPostalCode}, {u"company", T::Kaishamei},
    {u"company yomi", T::KaishaHurigana},
    {u"department", T::Busho1}, {u"job title", T::Yakushokumei}, {u"home phone", T::TelNumber},
    {u"home phone 2", T::TelNumber}, {u"other phone", T::TelNumber}, {u"primary phone", T::TelNumber},
    {u"mobile phone", T::KeitaiNumber}, {u"car phone", T::KeitaiNumber, true}, {u"business phone", T::KaishaTelNumber},
    {u"business phone 2", T::KaishaTelNumber}, {u"company main phone", T::KaishaTelNumber},
    {u"business fax", T::KaishaFaxNumber}, {u"home fax", T::FaxNumber}, {u"other fax", T::FaxNumber},
    {u"birthday", T::Tanjobi},
    {u"notes", T::Bikou}, {u"gender", T::Seibetu},
};

constexpr NameRule kThunderbirdNames[] = {
    {u"display name", T::Simei}, {u"first name", T::FirstName}, {u"last name", T::LastName},
    {u"primary email", T::EMail}, {u"secondary email", T::EMail}, {u"work phone", T::KaishaTelNumber},
    {u"home phone", T::TelNumber},
    {u"fax number", T::FaxNumber}, {u"mobile number", T::KeitaiNumber}, {u"home address", T::HomeTown},
    {u"home address 2", T::HomeBuilding}, {u"home city", T::HomeCity}, {u"home state", T::HomePrefecture},
    {u"home zipcode", T::YubinBango}, {u"work address", T::WorkTown}, {u"work address 2", T::WorkBuilding},
    {u"work city", T::WorkCity}, {u"work state", T::WorkPrefecture}, {u"work zipcode", T::KaishaYubin},
    {u"job title", T::Yakushokumei}, {u"department", T::Busho1}, {u"organization", T::Kaishamei},
    {u"notes", T::Bikou}, {u"birth year", T::BirthYear}, {u"birth month", T::BirthMonth},
    {u"birth day", T::BirthDay},
};

template <size_t N>
const NameRule *ruleFor(const NameRule (&rules)[N], const QString &key)
{
    // The first match wins. The pointer returned points into the static table, so it stays valid
    // after the call.
    for (const NameRule &rule : rules) {
        if (headerKey(QString::fromUtf16(rule.name)) == key)
            return &rule;
    }
    return nullptr;
}

// A numbered name: the number is taken out and the rule of its name looked up.
template <size_t N>
std::optional<Target> lookUpNumbered(const NumberedRule (&rules)[N], const QString &key)
{
    // With the key "address2-city", start is 7 and end is 8: the number is 2 and the name
    // "address#-city", whose second target is WorkCity. A key without digits leaves start at its
    // end, so the number's text is empty and toInt() gives 0.
    const qsizetype start = std::find_if(key.begin(), key.end(), [](QChar c) { return c.isDigit(); }) - key.begin();
    qsizetype end = start;
    while (end < key.size() && key[end].isDigit())
        ++end;
    const int number = key.mid(start, end - start).toInt();
    // Refuses zero, names without a number and numbers too large for an int, for which toInt()
    // gives 0 as well.
    if (number <= 0)
        return std::nullopt;
    const QString name = key.left(start) + u'#' + key.mid(end);
    for (const NumberedRule &rule : rules) {
        if (headerKey(QString::fromUtf16(rule.name)) == name)
            return number == 1 ? rule.first : number == 2 ? rule.second : rule.further;
    }
    return std::nullopt;
}

// The record's own names: the export's labels, the screen's captions and the stored names.
std::optional<Target> lookUpFieldName(const QString &key)
{
    // A field answers to three names; when two fields share one, the earlier in allTargets() is
    // taken. Targets without a stored column have no names to compare and are passed over.
    for (const TargetInfo &info : allTargets()) {
        if (info.column.empty())
            continue;
        const store::Column &c = store::jushoLayout().column(columnName(info));
        for (const QString &name : {c.displayLabel(), c.screenCaption(), c.name}) {
            if (headerKey(name) == key)
                return info.target;
        }
    }
    return std::nullopt;
}

bool containsAll(const QStringList &header, std::initializer_list<const char *> names)
{
    QStringList keys;
    for (const QString &h : header)
        keys << headerKey(h);
    for (const char *name : names) {
        if (!keys.contains(headerKey(QString::fromUtf8(name))))
            return false;
    }
    return true;
}

// Gives the labels in layout order, since presetForHeader() compares the whole list. Once a column
// is renamed, added or moved, a file with the earlier header no longer counts as Harunire's own.
QStringList exportHeader()
{
    QStringList labels;
    for (const store::Column &c : store::jushoLayout().columns)
        labels << c.displayLabel();
    return labels;
}

QString settingName(const QStringList &header)
{
    // The separator keeps {"ab", "c"} and {"a", "bc"} apart. The names are hashed as written, so a
    // header that differs in case, blanks or order has its own entry. Changing the separator, the
    // hash or the cut to 20 hex digits leaves the entries already kept unfound.
    const QByteArray joined = header.join(QChar(0x1F)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Sha1).toHex().left(20));
}

const QString kGoogleSeparator = QStringLiteral(" ::: ");

// Google's cell of several values, each taken as if it came in a column of
// its own. The kinds of a telephone's Type go one to each of the numbers of
// its Value (Google writes one kind for numbers that share it): the first at
// the Type's own place, the others before the numbers they belong to.
void takeGoogleCells(const CsvMapping &mapping, const QStringList &values, SourceRecord &record)
{
    QStringList phoneKinds;
    for (size_t i = 0; i < mapping.columns.size() && qsizetype(i) < values.size(); ++i) {
        const Target target = mapping.columns[i];
        if (target == Target::Ignore)
            continue;
        const QStringList cell = values[qsizetype(i)].split(kGoogleSeparator);
        if (target == Target::PhoneKind) {
            phoneKinds = cell;
            record.values.emplace_back(target, cell.first());
            continue;
        }
        for (qsizetype v = 0; v < cell.size(); ++v) {
            // Type "Home ::: Mobile" with Value "A ::: B" gives PhoneKind Home, TelNumber A,
            // PhoneKind Mobile, TelNumber B. The first number gets no kind here, since its own was
            // put in at the Type column. With fewer kinds than numbers the last kind is repeated,
            // so "Home" alone goes before B too.
            if (v > 0 && isPhoneField(target) && !phoneKinds.isEmpty())
                record.values.emplace_back(Target::PhoneKind, phoneKinds[std::min(v, phoneKinds.size() - 1)]);
            record.values.emplace_back(target, cell[v]);
        }
        // The kinds belong to one group: without this, a later telephone column with no Type of
        // its own would take them over.
        if (isPhoneField(target))
            phoneKinds.clear();
    }
}

const QString kSettingsSection = QStringLiteral("ImportMapping");

} // namespace

// These words are stored by rememberMapping() as well as typed by users, so changing one makes
// rememberedMapping() drop the entries that hold it. They must be lower case, because
// presetForKey() lowers its input alone, and must not contain a |, which ends the preset in the
// stored text.
QString presetKey(CsvPreset preset)
{
    switch (preset) {
    case CsvPreset::Harunire:
        return QStringLiteral("harunire");
    case CsvPreset::Japanese:
        return QStringLiteral("japanese");
    case CsvPreset::Google:
        return QStringLiteral("google");
    case CsvPreset::Outlook:
        return QStringLiteral("outlook");
    case CsvPreset::Thunderbird:
        return QStringLiteral("thunderbird");
    }
    return QString();
}

QString presetCaption(CsvPreset preset)
{
    switch (preset) {
    case CsvPreset::Harunire:
        return QStringLiteral("ハルニレのCSV出力");
    case CsvPreset::Japanese:
        return QStringLiteral("一般的な見出し（氏名・住所など）");
    case CsvPreset::Google:
        return QStringLiteral("Google コンタクト");
    case CsvPreset::Outlook:
        return QStringLiteral("Outlook");
    case CsvPreset::Thunderbird:
        return QStringLiteral("Thunderbird");
    }
    return QString();
}

std::optional<CsvPreset> presetForKey(const QString &key)
{
    for (CsvPreset preset : kAllPresets) {
        if (presetKey(preset) == key.trimmed().toLower())
            return preset;
    }
    return std::nullopt;
}

CsvPreset presetForHeader(const QStringList &header)
{
    // Compared exactly and first, because this preset takes values verbatim; a header with one
    // column renamed, missing or moved goes on to the looser tests.
    if (header == exportHeader())
        return CsvPreset::Harunire;
    // Asked before Outlook because Thunderbird's header also has First Name and Last Name, which
    // alone mean Outlook below.
    if (containsAll(header, {"Display Name", "Primary Email"}))
        return CsvPreset::Thunderbird;
    // One of these tests is enough. The newer Google header has First Name and Last Name too, so
    // Google must be settled before Outlook.
    if (containsAll(header, {"Given Name", "Family Name"}) || containsAll(header, {"Phonetic First Name"}) ||
        containsAll(header, {"Group Membership"}) || containsAll(header, {"E-mail 1 - Value"}) ||
        containsAll(header, {"Phone 1 - Value"}) || containsAll(header, {"Address 1 - Street"}))
        return CsvPreset::Google;
    if (containsAll(header, {"First Name", "Last Name"}))
        return CsvPreset::Outlook;
    return CsvPreset::Japanese;
}

CsvMapping mappingFor(CsvPreset preset, const QStringList &header)
{
    CsvMapping mapping;
    mapping.preset = preset;
    for (const QString &name : header) {
        const QString key = headerKey(name);
        std::optional<Target> target;
        const NameRule *rule = nullptr;
        switch (preset) {
        case CsvPreset::Harunire:
            // The record number is the book's own; the picture column holds raw bytes.
            if (key != headerKey(QStringLiteral("Counter")) && key != headerKey(QStringLiteral("画像")))
                target = lookUpFieldName(key);
            break;
        case CsvPreset::Google:
            target = lookUpNumbered(kGoogleNumberedNames, key);
            if (!target)
                rule = ruleFor(kGoogleNames, key);
            break;
        case CsvPreset::Outlook:
            rule = ruleFor(kOutlookNames, key);
            break;
        case CsvPreset::Thunderbird:
            rule = ruleFor(kThunderbirdNames, key);
            break;
        case CsvPreset::Japanese:
            break;
        }
        // The export's own header gets no fallback: there, a name that isn't a field of the record
        // stays ignored.
        if (!target && !rule && preset != CsvPreset::Harunire) {
            rule = ruleFor(kJapaneseNames, key);
            if (!rule && key != headerKey(QStringLiteral("Counter")))
                target = lookUpFieldName(key);
        }
        if (rule) {
            target = rule->target;
            // The index is taken before the column itself is added, so it is this column's own
            // position.
            if (rule->later)
                mapping.later.push_back(mapping.columns.size());
        }
        mapping.columns.push_back(target.value_or(Target::Ignore));
    }
    return mapping;
}

SourceRecord mappedRecord(const CsvMapping &mapping, const QStringList &values, int number)
{
    SourceRecord record;
    record.number = number;
    if (mapping.preset == CsvPreset::Google) {
        takeGoogleCells(mapping, values, record);
        return record;
    }
    const size_t count = size_t(std::min<qsizetype>(values.size(), qsizetype(mapping.columns.size())));
    record.values.reserve(count);
    // The range check is needed for the later columns, whose indexes come from the header and may
    // lie beyond a short row.
    const auto take = [&](size_t column) {
        if (column < count && mapping.columns[column] != Target::Ignore)
            record.values.emplace_back(mapping.columns[column], values[qsizetype(column)]);
    };
    const auto isLater = [&](size_t column) {
        return std::find(mapping.later.begin(), mapping.later.end(), column) != mapping.later.end();
    };
    for (size_t column = 0; column < count; ++column) {
        if (!isLater(column))
            take(column);
    }
    // With Car Phone at column 3 and Mobile Phone at column 5, both go to KeitaiNumber and the
    // mobile's value enters the record first.
    for (const size_t column : mapping.later)
        take(column);
    return record;
}

std::optional<CsvMapping> rememberedMapping(const QStringList &header)
{
    const store::AppSettings settings;
    const QString name = settingName(header);
    if (!settings.contains(kSettingsSection, name))
        return std::nullopt;
    // The stored text is the preset's key, a | and one target key per column, with blanks between.
    // Text that doesn't parse gives no mapping, just as when none was kept.
    const QStringList parts = settings.readString(kSettingsSection, name, QString()).split(u'|');
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<CsvPreset> preset = presetForKey(parts[0]);
    const QStringList keys = parts[1].split(u' ');
    // A count that differs from the header's would shift values into the wrong fields.
    if (!preset || keys.size() != header.size())
        return std::nullopt;
    CsvMapping mapping;
    mapping.preset = *preset;
    mapping.later = mappingFor(*preset, header).later; // the header's, whatever was chosen
    for (const QString &key : keys) {
        const std::optional<Target> target = targetForKey(key);
        // One unknown key drops the whole mapping and not just its column, for example after a
        // target's key has been renamed.
        if (!target)
            return std::nullopt;
        mapping.columns.push_back(*target);
    }
    return mapping;
}

void rememberMapping(const QStringList &header, const CsvMapping &mapping)
{
    // A key is written for ignored columns too, so that the count matches the header when read
    // back. A target's key must therefore hold neither a blank nor a |.
    QStringList keys;
    for (Target target : mapping.columns) {
        const std::u16string_view key = targetInfo(target).key;
        keys << QString::fromUtf16(key.data(), qsizetype(key.size()));
    }
    store::AppSettings settings;
    settings.writeString(kSettingsSection, settingName(header), presetKey(mapping.preset) + u'|' + keys.join(u' '));
}

} // namespace importing
