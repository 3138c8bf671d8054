#pragma once

#include "mainwin/entry/entrykeys.h"
#include "mainwin/entry/inputmode.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace mainwin {

// The control a field is typed into on the card; the grids and the print
// page derive theirs from it.
enum class FieldEditor {
    Line,
    KanaLine,   // a line whose typed reading goes into another field
    PostalCode, // three digits, a hyphen, four digits
    Combo,
    Date,
    Memo,
    Check,
};

// The fixed lists a drop-down offers.
enum class Choices { None, Destinations, Honorifics };

// What copying the current record does with a field.
enum class RecordCopy {
    Skipped,
    Value,
    ValueMarkedAsCopy, // the text with " (コピー)" appended
    ValueUnlessEmpty,  // an empty value leaves the new record's own
};

// One field of the address record and every place it is shown: the card
// (its controls, label, keys and input mode), the two grids, their saved
// widths, the print page and the record copy.
struct AddressField {
    std::u16string_view column; // in store::jushoLayout()
    // The card's controls for the field, by objectName; most fields have one,
    // the remarks one on each sub-tab. Empty for fields the card does not show.
    std::array<const char *, 2> cardControls{};
    std::u16string_view caption{}; // the card's label (a check box's own text)
    FieldEditor editor = FieldEditor::Line;
    KeyClass keys = KeyClass::ReturnAware;
    InputMode input = InputMode::None;
    Choices choices = Choices::None;
    // A KanaLine's reading goes into this field's line.
    std::u16string_view readingInto{};

    // Grids: the address list keeps the table's order and the column's
    // caption unless given here; the print list may move a field after
    // another and offer a drop-down where the card takes free text.
    std::u16string_view addressListCaption{};
    std::u16string_view printListAfter{};
    Choices printListChoices = Choices::None;
    int defaultWidth = 0; // for a 15-pixel UI font
    // The settings value of the width ("Grid" section); the column's name
    // when empty. Users' saved widths are found by it, so it never changes.
    std::u16string_view savedWidthName{};
    // The longest text the column commonly shows, never cut by the default width.
    std::u16string_view widthSample{};

    RecordCopy copy = RecordCopy::Skipped;

    // The print page's control for the current record, and its label when
    // it differs from the card's.
    const char *printControl = nullptr;
    std::u16string_view printCaption{};

    constexpr std::size_t cardControlCount() const
    {
        return cardControls[0] == nullptr ? 0 : cardControls[1] == nullptr ? 1 : 2;
    }
};

// In the address list's order, which is also the order of the saved widths.
// A new field is a row here; the card shows it once it has a place in a
// layout description in cardpage.cpp, the print page once it is a line of
// kPrintFields in printpage.cpp. The compiler checks the names used there
// and that each control named here has its one place.
// One initializer per field, read across like a table's row.
// clang-format off
inline constexpr AddressField kAddressFields[] = {
    {.column = u"IsDispData", .cardControls = {"DBReturnCheckBox1"}, .caption = u"表示する",
     .editor = FieldEditor::Check, .defaultWidth = 36, .savedWidthName = u"DispData", .copy = RecordCopy::Value},
    {.column = u"IsInsatu", .cardControls = {"DBReturnCheckBox2"}, .caption = u"印刷する",
     .editor = FieldEditor::Check, .defaultWidth = 35, .copy = RecordCopy::Value},
    {.column = u"Simei", .cardControls = {"plKanaDBEdit1"}, .caption = u"氏名：", .editor = FieldEditor::KanaLine,
     .keys = KeyClass::KeyDownNext, .input = InputMode::Hiragana, .readingInto = u"Hurigana", .defaultWidth = 120,
     .widthSample = u"長谷川　美智子", .copy = RecordCopy::ValueMarkedAsCopy, .printControl = "DBEditPrintSimei"},
    {.column = u"Hurigana", .cardControls = {"DBEditHurigana"}, .caption = u"フリガナ：",
     .input = InputMode::Katakana, .defaultWidth = 105, .copy = RecordCopy::Value},
    {.column = u"SimeiKeisho", .cardControls = {"DBEdit2"}, .caption = u"敬称：", .input = InputMode::Hiragana,
     .printListChoices = Choices::Honorifics, .defaultWidth = 36, .copy = RecordCopy::Value,
     .printControl = "DBEditPrintSimeiKeisho"},
    {.column = u"Renmei", .cardControls = {"DBEdit4"}, .caption = u"連名：", .input = InputMode::Hiragana,
     .defaultWidth = 86, .copy = RecordCopy::Value, .printControl = "DBEditPrintRenmei"},
    {.column = u"RenmeiKeisho", .cardControls = {"DBEdit5"}, .caption = u"連名敬称：", .input = InputMode::Hiragana,
     .printListChoices = Choices::Honorifics, .defaultWidth = 65, .copy = RecordCopy::Value,
     .printControl = "DBEditPrintRenmeiKeisho", .printCaption = u"敬称："},
    {.column = u"Sohusaki", .cardControls = {"DBComboBoxSohusaki"}, .caption = u"送付先：",
     .editor = FieldEditor::Combo, .keys = KeyClass::KeyDownNext, .choices = Choices::Destinations,
     .printListAfter = u"KaishaFaxNumber", .defaultWidth = 51, .widthSample = u"勤務先", .copy = RecordCopy::Value,
     .printControl = "DBComboBoxPrintSohusaki"},
    {.column = u"YubinBango", .cardControls = {"cxDBMaskEditZip"}, .caption = u"郵便番号：",
     .editor = FieldEditor::PostalCode, .keys = KeyClass::KeyDownNext, .input = InputMode::Off, .defaultWidth = 76,
     .widthSample = u"000-0000", .copy = RecordCopy::Value, .printControl = "DBEditPrintYubinBango"},
    {.column = u"Jusho1", .cardControls = {"DBEditJitakuJusho"}, .caption = u"住所１：", .input = InputMode::Hiragana,
     .addressListCaption = u"自宅住所１", .defaultWidth = 200, .copy = RecordCopy::Value,
     .printControl = "DBEditPrintJusho1"},
    {.column = u"Jusho2", .cardControls = {"DBEdit8"}, .caption = u"住所２：", .input = InputMode::Hiragana,
     .addressListCaption = u"自宅住所２", .defaultWidth = 200, .copy = RecordCopy::Value,
     .printControl = "DBEditPrintJusho2"},
    {.column = u"TelNumber", .cardControls = {"DBEdit9"}, .caption = u"電話：", .input = InputMode::Hiragana,
     .defaultWidth = 119, .copy = RecordCopy::Value},
    {.column = u"KeitaiNumber", .cardControls = {"DBEdit10"}, .caption = u"携帯：", .input = InputMode::Off,
     .defaultWidth = 119, .copy = RecordCopy::Value},
    {.column = u"FaxNumber", .cardControls = {"DBEdit11"}, .caption = u"FAX：", .input = InputMode::Off,
     .defaultWidth = 119, .copy = RecordCopy::Value},
    {.column = u"EMail", .cardControls = {"DBEditEmail"}, .caption = u"Eメール：", .defaultWidth = 200,
     .copy = RecordCopy::Value},
    {.column = u"Kaishamei", .cardControls = {"plKanaDBEdit2"}, .caption = u"勤務先名：",
     .editor = FieldEditor::KanaLine, .keys = KeyClass::KeyDownNext, .input = InputMode::Hiragana,
     .readingInto = u"KaishaHurigana", .defaultWidth = 141, .copy = RecordCopy::Value,
     .printControl = "DBEditPrintKaishamei"},
    {.column = u"KaishaHurigana", .cardControls = {"DBEditKaishaHurigana"}, .caption = u"勤務先フリガナ：",
     .input = InputMode::Katakana, .defaultWidth = 182, .copy = RecordCopy::Value},
    {.column = u"Busho1", .cardControls = {"DBEdit15"}, .caption = u"部署１：", .input = InputMode::Hiragana,
     .defaultWidth = 50, .copy = RecordCopy::Value, .printControl = "DBEditPrintBusho1"},
    {.column = u"Busho2", .cardControls = {"DBReturnEdit2"}, .caption = u"部署２：", .input = InputMode::Hiragana,
     .defaultWidth = 50, .copy = RecordCopy::Value, .printControl = "DBEditPrintBusho2"},
    {.column = u"Yakushokumei", .cardControls = {"DBEdit17"}, .caption = u"役職：", .input = InputMode::Hiragana,
     .defaultWidth = 81, .copy = RecordCopy::Value, .printControl = "DBEditPrintYakushokumei"},
    {.column = u"KaishaYubin", .cardControls = {"cxDBMaskEditKinmusaki"}, .caption = u"勤務先〒：",
     .editor = FieldEditor::PostalCode, .keys = KeyClass::KeyDownNext, .input = InputMode::Off, .defaultWidth = 76,
     .widthSample = u"000-0000", .copy = RecordCopy::Value, .printControl = "DBEditPrintKaishaYubin"},
    {.column = u"KaishaJusho1", .cardControls = {"DBEditKaishaJusho1"}, .caption = u"住所１：",
     .input = InputMode::Hiragana, .defaultWidth = 200, .copy = RecordCopy::Value,
     .printControl = "DBEditPrintKaishaJusho1"},
    {.column = u"KaishaJusho2", .cardControls = {"DBEdit19"}, .caption = u"住所２：", .input = InputMode::Hiragana,
     .defaultWidth = 200, .copy = RecordCopy::Value, .printControl = "DBEditPrintKaishaJusho2"},
    {.column = u"KaishaTelNumber", .cardControls = {"DBEdit23"}, .caption = u"電話：", .input = InputMode::Off,
     .defaultWidth = 119, .copy = RecordCopy::Value},
    {.column = u"KaishaFaxNumber", .cardControls = {"DBEdit24"}, .caption = u"FAX：", .input = InputMode::Off,
     .defaultWidth = 119, .copy = RecordCopy::Value},
    {.column = u"Aidagara", .cardControls = {"DBEdit21"}, .caption = u"間柄：", .input = InputMode::Hiragana,
     .defaultWidth = 155},
    {.column = u"Oboegaki", .cardControls = {"DBEdit22"}, .caption = u"覚書き：", .input = InputMode::Hiragana,
     .defaultWidth = 200},
    {.column = u"Tanjobi", .cardControls = {"cxDBDateEdit1"}, .caption = u"誕生日：", .editor = FieldEditor::Date,
     .keys = KeyClass::KeyDownNext, .defaultWidth = 92, .widthSample = u"0000/00/00",
     .copy = RecordCopy::ValueUnlessEmpty},
    {.column = u"Seibetu", .cardControls = {"DBEdit26"}, .caption = u"性別：", .input = InputMode::Hiragana,
     .defaultWidth = 35},
    {.column = u"Bikou", .cardControls = {"DBMemo1", "DBMemo2"}, .caption = u"備考：", .editor = FieldEditor::Memo,
     .keys = KeyClass::Memo, .input = InputMode::Hiragana, .defaultWidth = 200, .copy = RecordCopy::Value},
    {.column = u"Sakuseibi", .editor = FieldEditor::Date, .defaultWidth = 92, .widthSample = u"0000/00/00"},
    {.column = u"Kosinbi", .editor = FieldEditor::Date, .defaultWidth = 92, .widthSample = u"0000/00/00"},
};

inline constexpr std::size_t kAddressFieldCount = std::size(kAddressFields);

// The position of a field in kAddressFields; kAddressFieldCount when missing.
constexpr std::size_t findAddressField(std::u16string_view column)
{
    for (std::size_t i = 0; i < kAddressFieldCount; ++i) {
        if (kAddressFields[i].column == column)
            return i;
    }
    return kAddressFieldCount;
}

// The same found when compiling: a name that is not in the table does not
// compile.
consteval std::size_t addressField(std::u16string_view column)
{
    const std::size_t field = findAddressField(column);
    if (field == kAddressFieldCount)
        throw "no such field in kAddressFields";
    return field;
}

// One control of the card: a field and which of its controls.
struct CardControl {
    std::size_t field = 0;
    std::size_t index = 0;
    constexpr bool operator==(const CardControl &) const = default;
};

consteval CardControl cardControl(std::u16string_view column, std::size_t index = 0)
{
    const std::size_t field = addressField(column);
    if (index >= kAddressFields[field].cardControlCount())
        throw "the field has no such control on the card";
    return {field, index};
}

namespace addressfields_checks {

consteval bool columnsAreUnique()
{
    for (std::size_t i = 0; i < kAddressFieldCount; ++i) {
        for (std::size_t j = i + 1; j < kAddressFieldCount; ++j) {
            if (kAddressFields[i].column == kAddressFields[j].column)
                return false;
        }
    }
    return true;
}

consteval bool isField(std::u16string_view column)
{
    return findAddressField(column) != kAddressFieldCount;
}

consteval bool fieldReferencesHold()
{
    for (const AddressField &field : kAddressFields) {
        if (!field.readingInto.empty()) {
            if (field.editor != FieldEditor::KanaLine || !isField(field.readingInto))
                return false;
            const AddressField &target = kAddressFields[addressField(field.readingInto)];
            if (target.editor != FieldEditor::Line || target.cardControlCount() == 0)
                return false;
        }
        if (!field.printListAfter.empty() && !isField(field.printListAfter))
            return false;
        if (field.editor == FieldEditor::Combo && field.choices == Choices::None)
            return false;
    }
    return true;
}

consteval bool everyFieldHasAWidth()
{
    for (const AddressField &field : kAddressFields) {
        if (field.defaultWidth <= 0)
            return false;
    }
    return true;
}

} // namespace addressfields_checks

static_assert(addressfields_checks::columnsAreUnique(), "a column is listed twice");
static_assert(addressfields_checks::fieldReferencesHold(),
              "a reading target, a print-list position or a drop-down's choices are missing");
static_assert(addressfields_checks::everyFieldHasAWidth(), "every field is a grid column and needs a width");

inline QString fieldText(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

inline QString columnName(const AddressField &field)
{
    return fieldText(field.column);
}

// The name the field's width is saved under.
inline QString savedWidthName(const AddressField &field)
{
    return fieldText(field.savedWidthName.empty() ? field.column : field.savedWidthName);
}

QStringList choiceItems(Choices choices);

} // namespace mainwin
