/*
 * Holds the tables that describe the address fields against each other: the fields with their
 * editors and controls, the stored table's layout, the saved column widths and the two grids'
 * columns. The tests open no window and no store; they compare constant data, and a name that does
 * not match between two tables shows up here instead of at run time. Whoever adds or moves a field
 * has to keep these tables in step.
 */
#include "mainwin/addressfields.h"
#include "mainwin/grid/addressgridcolumns.h"
#include "mainwin/grid/gridcolumnwidths.h"
#include "store/addresslayouts.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace mainwin;

namespace {

// The stored type a field's editor reads and writes.
store::ColumnType storedTypeFor(FieldEditor editor)
{
    // There is no default, so a compiler with that warning on points out an editor added to the
    // enum but not placed here.
    switch (editor) {
    case FieldEditor::Line:
    case FieldEditor::KanaLine:
    case FieldEditor::PostalCode:
    case FieldEditor::Combo:
        return store::ColumnType::VarChar;
    case FieldEditor::Date:
        return store::ColumnType::Date;
    case FieldEditor::Memo:
        return store::ColumnType::Memo;
    case FieldEditor::Check:
        return store::ColumnType::Boolean;
    }
    // Reached for a value outside the cases above; the type comparison then fails unless the
    // column really is Graphic.
    return store::ColumnType::Graphic;
}

} // namespace

TEST(AddressFields, EachFieldIsAColumnOfTheAddressTableOfItsEditorsType)
{
    const store::TableLayout &layout = store::jushoLayout();
    for (const AddressField &field : kAddressFields) {
        const QString column = columnName(field);
        SCOPED_TRACE(column.toStdString());
        // A negative index means that the table has no such column. The check is fatal because the
        // next line looks the column up by the same name.
        ASSERT_GE(layout.columnIndex(column), 0);
        EXPECT_EQ(layout.column(column).type, storedTypeFor(field.editor));
    }
}

TEST(AddressFields, ControlNamesAreUniqueAcrossThePages)
{
    std::set<std::string> names;
    // A null name is a place where the field has no control and is passed over. insert() reports
    // false for a name already in the set, so a repeat is caught whether it is on the card, on the
    // print page or across both.
    auto add = [&names](const char *name) {
        if (name) {
            EXPECT_TRUE(names.insert(name).second) << name;
        }
    };
    for (const AddressField &field : kAddressFields) {
        add(field.cardControls[0]);
        add(field.cardControls[1]);
        add(field.printControl);
    }
}

// The names users' settings hold their column widths under, and the widths a
// first start shows, as the program has always written them. A renamed value
// would drop every user's saved width of that column.
TEST(AddressFields, SavedWidthNamesAndDefaultsStayAsTheyWere)
{
    // A saved name need not be the column's name: in the first row DispData stands for the column
    // IsDispData. In the rows after it the two are equal, yet both are checked.
    struct SavedWidth {
        const char *name;
        const char *column;
        int defaultWidth;
    };
    const SavedWidth saved[] = {
        {"DispData", "IsDispData", 36},
        {"IsInsatu", "IsInsatu", 35},
        {"Simei", "Simei", 120},
        {"Hurigana", "Hurigana", 105},
        {"SimeiKeisho", "SimeiKeisho", 36},
        {"Renmei", "Renmei", 86},
        {"RenmeiKeisho", "RenmeiKeisho", 65},
        {"Sohusaki", "Sohusaki", 51},
        {"YubinBango", "YubinBango", 76},
        {"Jusho1", "Jusho1", 200},
        {"Jusho2", "Jusho2", 200},
        {"TelNumber", "TelNumber", 119},
        {"KeitaiNumber", "KeitaiNumber", 119},
        {"FaxNumber", "FaxNumber", 119},
        {"EMail", "EMail", 200},
        {"Kaishamei", "Kaishamei", 141},
        {"KaishaHurigana", "KaishaHurigana", 182},
        {"Busho1", "Busho1", 50},
        {"Busho2", "Busho2", 50},
        {"Yakushokumei", "Yakushokumei", 81},
        {"KaishaYubin", "KaishaYubin", 76},
        {"KaishaJusho1", "KaishaJusho1", 200},
        {"KaishaJusho2", "KaishaJusho2", 200},
        {"KaishaTelNumber", "KaishaTelNumber", 119},
        {"KaishaFaxNumber", "KaishaFaxNumber", 119},
        {"Aidagara", "Aidagara", 155},
        {"Oboegaki", "Oboegaki", 200},
        {"Tanjobi", "Tanjobi", 92},
        {"Seibetu", "Seibetu", 35},
        {"Bikou", "Bikou", 200},
        {"Sakuseibi", "Sakuseibi", 92},
        {"Kosinbi", "Kosinbi", 92},
    };
    const auto &values = GridColumnWidths::values();
    for (const SavedWidth &old : saved) {
        SCOPED_TRACE(old.name);
        // The search goes by name, so the order of the values is free. The check runs one way:
        // values beyond this table are not reported.
        const auto found = std::find_if(values.begin(), values.end(),
                                        [&](const auto &value) { return value.name == QLatin1String(old.name); });
        // Fatal, because the end iterator must not be dereferenced below.
        ASSERT_NE(found, values.end());
        EXPECT_EQ(found->column, QLatin1String(old.column));
        EXPECT_EQ(found->defaultWidth, old.defaultWidth);
    }
    // The search above stops at the first match and would not notice a second value of the same
    // name, so uniqueness is checked over the whole list.
    std::set<QString> names;
    for (const auto &value : values)
        EXPECT_TRUE(names.insert(value.name).second) << value.name.toStdString();
}

// The address list shows the table's captions, the home address lines named
// as such beside the workplace's; the print list the table's own captions.
TEST(AddressFields, GridCaptionsFollowTheTableAndTheLayout)
{
    const GridColumns &list = addressListColumns();
    const GridColumns &print = printListColumns();
    // The address list carries the record marks besides the fields, the print list the fields
    // alone. Both sizes are fatal checks, as the loop below indexes by field number.
    ASSERT_EQ(list.size(), kAddressFieldCount + std::size(kRecordMarkColumns));
    ASSERT_EQ(print.size(), kAddressFieldCount);
    for (size_t i = 0; i < kAddressFieldCount; ++i) {
        // The address list keeps the order of kAddressFields from position 0, so the marks can
        // only follow the fields.
        EXPECT_EQ(list[i].field, columnName(kAddressFields[i]));
        // The print list is searched by field name, since its order may differ from the address
        // list's.
        const GridColumn &printed =
            *std::find_if(print.begin(), print.end(), [&](const GridColumn &c) { return c.field == list[i].field; });
        EXPECT_EQ(printed.caption, store::jushoLayout().column(list[i].field).screenCaption());
    }
    // These positions follow from the order checked above. A field put in ahead of them moves the
    // captions, and the numbers here have to move too.
    EXPECT_EQ(list[9].caption, QStringLiteral("自宅住所１"));
    EXPECT_EQ(list[10].caption, QStringLiteral("自宅住所２"));
    EXPECT_EQ(list[21].caption, QStringLiteral("勤務先住所１"));
}
