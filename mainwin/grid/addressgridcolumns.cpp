#include "addressgridcolumns.h"

#include "store/addresslayouts.h"

namespace mainwin {

namespace {

const QStringList &destinations()
{
    static const QStringList items = {QStringLiteral("自宅"), QStringLiteral("勤務先")};
    return items;
}

const QStringList &honorifics()
{
    static const QStringList items = {QStringLiteral("様"), QStringLiteral("御中")};
    return items;
}

GridColumn labelled(const char *field, CellEditor editor = CellEditor::Text, const QStringList &items = {})
{
    const QString name = QString::fromLatin1(field);
    return {name, store::jushoLayout().column(name).screenCaption(), editor, items};
}

} // namespace

const GridColumns &addressListColumns()
{
    // The home address reads 自宅 here, beside the workplace's columns.
    static const GridColumns columns = {
        labelled("IsDispData", CellEditor::CheckBox),
        labelled("IsInsatu", CellEditor::CheckBox),
        labelled("Simei"),
        labelled("Hurigana"),
        labelled("SimeiKeisho"),
        labelled("Renmei"),
        labelled("RenmeiKeisho"),
        labelled("Sohusaki", CellEditor::Combo, destinations()),
        labelled("YubinBango"),
        {QStringLiteral("Jusho1"), QStringLiteral("自宅住所１"), CellEditor::Text, {}},
        {QStringLiteral("Jusho2"), QStringLiteral("自宅住所２"), CellEditor::Text, {}},
        labelled("TelNumber"),
        labelled("KeitaiNumber"),
        labelled("FaxNumber"),
        labelled("EMail"),
        labelled("Kaishamei"),
        labelled("KaishaHurigana"),
        labelled("Busho1"),
        labelled("Busho2"),
        labelled("Yakushokumei"),
        labelled("KaishaYubin"),
        labelled("KaishaJusho1"),
        labelled("KaishaJusho2"),
        labelled("KaishaTelNumber"),
        labelled("KaishaFaxNumber"),
        labelled("Aidagara"),
        labelled("Oboegaki"),
        labelled("Tanjobi", CellEditor::Date),
        labelled("Seibetu"),
        labelled("Bikou", CellEditor::Memo),
        labelled("Sakuseibi", CellEditor::Date),
        labelled("Kosinbi", CellEditor::Date),
    };
    return columns;
}

const GridColumns &printListColumns()
{
    // The remarks keep their line breaks only in a memo editor, and a date
    // typed as free text would be dropped when it does not read as a date.
    static const GridColumns columns = {
        labelled("IsDispData", CellEditor::CheckBox),
        labelled("IsInsatu", CellEditor::CheckBox),
        labelled("Simei"),
        labelled("Hurigana"),
        labelled("SimeiKeisho", CellEditor::Combo, honorifics()),
        labelled("Renmei"),
        labelled("RenmeiKeisho", CellEditor::Combo, honorifics()),
        labelled("YubinBango"),
        labelled("Jusho1"),
        labelled("Jusho2"),
        labelled("TelNumber"),
        labelled("KeitaiNumber"),
        labelled("FaxNumber"),
        labelled("EMail"),
        labelled("Kaishamei"),
        labelled("KaishaHurigana"),
        labelled("Busho1"),
        labelled("Busho2"),
        labelled("Yakushokumei"),
        labelled("KaishaYubin"),
        labelled("KaishaJusho1"),
        labelled("KaishaJusho2"),
        labelled("KaishaTelNumber"),
        labelled("KaishaFaxNumber"),
        labelled("Sohusaki", CellEditor::Combo, destinations()),
        labelled("Aidagara"),
        labelled("Oboegaki"),
        labelled("Tanjobi", CellEditor::Date),
        labelled("Seibetu"),
        labelled("Bikou", CellEditor::Memo),
        labelled("Sakuseibi", CellEditor::Date),
        labelled("Kosinbi", CellEditor::Date),
    };
    return columns;
}

const GridColumns &nameListColumns()
{
    static const GridColumns columns = {labelled("Simei")};
    return columns;
}

} // namespace mainwin
