/*
 * Turns the table of address fields into the column lists of three grids. Each field yields a
 * column with its name, caption, cell editor and choices; captions come from the stored layout
 * unless the address list has a shorter one of its own. The address list keeps the table's order
 * and appends the record marks, while the print list moves some fields behind others. Each list is
 * built on its first request and then shared by reference, so later callers see the same columns.
 */
#include "addressgridcolumns.h"

#include "mainwin/addressfields.h"
#include "store/addresslayouts.h"

namespace mainwin {

namespace {

CellEditor cellEditorFor(FieldEditor editor)
{
    switch (editor) {
    case FieldEditor::Line:
    case FieldEditor::KanaLine:
    case FieldEditor::PostalCode:
        return CellEditor::Text;
    case FieldEditor::Combo:
        return CellEditor::Combo;
    case FieldEditor::Date:
        return CellEditor::Date;
    case FieldEditor::Memo:
        return CellEditor::Memo;
    case FieldEditor::Check:
        return CellEditor::CheckBox;
    }
    // Reached only by a value that no case names; it gets a plain text cell.
    return CellEditor::Text;
}

QString layoutCaption(const QString &column)
{
    return store::jushoLayout().column(column).screenCaption();
}

GridColumn addressListColumn(const AddressField &field)
{
    const QString column = columnName(field);
    const QString caption =
        field.addressListCaption.empty() ? layoutCaption(column) : fieldText(field.addressListCaption);
    return {column, caption, cellEditorFor(field.editor), choiceItems(field.choices)};
}

// The remarks keep their line breaks only in a memo editor, and a date typed
// as free text would be dropped when it does not read as a date.
GridColumn printListColumn(const AddressField &field)
{
    const QString column = columnName(field);
    // Choices meant for the print list win over the field's own editor, so a field that is plain
    // text in the address list can be a drop-down here.
    if (field.printListChoices != Choices::None)
        return {column, layoutCaption(column), CellEditor::Combo, choiceItems(field.printListChoices)};
    return {column, layoutCaption(column), cellEditorFor(field.editor), choiceItems(field.choices)};
}

} // namespace

const GridColumns &addressListColumns()
{
    static const GridColumns columns = [] {
        GridColumns list;
        for (const AddressField &field : kAddressFields)
            list.push_back(addressListColumn(field));
        for (const RecordMarkColumn &mark : kRecordMarkColumns)
            list.push_back({QString::fromUtf8(mark.name), QString::fromUtf8(mark.caption), CellEditor::CheckBox, {},
                            mark.mark});
        return list;
    }();
    return columns;
}

const GridColumns &printListColumns()
{
    static const GridColumns columns = [] {
        GridColumns list;
        // A moved field follows the one it is placed after, wherever that is.
        auto placeAfter = [&list](const QString &before, const GridColumn &column) {
            // The function returns right after the insertion because inserting may invalidate the
            // iterator.
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->field == before) {
                    list.insert(it + 1, column);
                    return true;
                }
            }
            return false;
        };
        // Moved fields wait until all others are placed, so their target may stand later in the
        // table. Two fields behind the same target end up reversed: X and then Y after A gives A,
        // Y, X.
        std::vector<const AddressField *> moved;
        for (const AddressField &field : kAddressFields) {
            if (field.printListAfter.empty())
                list.push_back(printListColumn(field));
            else
                moved.push_back(&field);
        }
        for (const AddressField *field : moved) {
            // A missing target is a mistake in the field table, not in user data, so the program
            // stops instead of dropping a column.
            if (!placeAfter(fieldText(field->printListAfter), printListColumn(*field)))
                qFatal("print list: %s follows a field the list does not have", qPrintable(columnName(*field)));
        }
        return list;
    }();
    return columns;
}

const GridColumns &nameListColumns()
{
    static const GridColumns columns = {
        {QStringLiteral("Simei"), layoutCaption(QStringLiteral("Simei")), CellEditor::Text, {}}};
    return columns;
}

} // namespace mainwin
