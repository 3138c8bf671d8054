#include "addressgridcolumns.h"

#include "addresslayouts.h"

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
    return {name, store::jushoLayout().column(name).displayLabel(), editor, items};
}

} // namespace

const GridColumns &addressListColumns()
{
    static const GridColumns columns = {
        {QStringLiteral("IsDispData"), QStringLiteral("表示"), CellEditor::CheckBox, {}},
        {QStringLiteral("IsInsatu"), QStringLiteral("印刷"), CellEditor::CheckBox, {}},
        {QStringLiteral("Simei"), QStringLiteral("氏名"), CellEditor::Text, {}},
        {QStringLiteral("Hurigana"), QStringLiteral("フリガナ"), CellEditor::Text, {}},
        {QStringLiteral("SimeiKeisho"), QStringLiteral("敬称"), CellEditor::Text, {}},
        {QStringLiteral("Renmei"), QStringLiteral("連名"), CellEditor::Text, {}},
        {QStringLiteral("RenmeiKeisho"), QStringLiteral("連名敬称"), CellEditor::Text, {}},
        {QStringLiteral("Sohusaki"), QStringLiteral("送付先"), CellEditor::Combo, destinations()},
        {QStringLiteral("YubinBango"), QStringLiteral("郵便番号"), CellEditor::Text, {}},
        {QStringLiteral("Jusho1"), QStringLiteral("自宅住所１"), CellEditor::Text, {}},
        {QStringLiteral("Jusho2"), QStringLiteral("自宅住所２"), CellEditor::Text, {}},
        {QStringLiteral("TelNumber"), QStringLiteral("電話"), CellEditor::Text, {}},
        {QStringLiteral("KeitaiNumber"), QStringLiteral("携帯"), CellEditor::Text, {}},
        {QStringLiteral("FaxNumber"), QStringLiteral("ファックス"), CellEditor::Text, {}},
        {QStringLiteral("EMail"), QStringLiteral("Eメール"), CellEditor::Text, {}},
        {QStringLiteral("Kaishamei"), QStringLiteral("勤務先名"), CellEditor::Text, {}},
        {QStringLiteral("KaishaHurigana"), QStringLiteral("勤務先フリガナ"), CellEditor::Text, {}},
        {QStringLiteral("Busho1"), QStringLiteral("部署１"), CellEditor::Text, {}},
        {QStringLiteral("Busho2"), QStringLiteral("部署２"), CellEditor::Text, {}},
        {QStringLiteral("Yakushokumei"), QStringLiteral("役職"), CellEditor::Text, {}},
        {QStringLiteral("KaishaYubin"), QStringLiteral("勤務先〒"), CellEditor::Text, {}},
        {QStringLiteral("KaishaJusho1"), QStringLiteral("勤務先住所１"), CellEditor::Text, {}},
        {QStringLiteral("KaishaJusho2"), QStringLiteral("勤務先住所２"), CellEditor::Text, {}},
        {QStringLiteral("KaishaTelNumber"), QStringLiteral("勤務先電話"), CellEditor::Text, {}},
        {QStringLiteral("KaishaFaxNumber"), QStringLiteral("勤務先FAX"), CellEditor::Text, {}},
        {QStringLiteral("Aidagara"), QStringLiteral("間柄"), CellEditor::Text, {}},
        {QStringLiteral("Oboegaki"), QStringLiteral("覚書き"), CellEditor::Text, {}},
        {QStringLiteral("Tanjobi"), QStringLiteral("誕生日"), CellEditor::Date, {}},
        {QStringLiteral("Seibetu"), QStringLiteral("性別"), CellEditor::Text, {}},
        {QStringLiteral("Bikou"), QStringLiteral("備考"), CellEditor::Memo, {}},
        {QStringLiteral("Sakuseibi"), QStringLiteral("登録日"), CellEditor::Date, {}},
        {QStringLiteral("Kosinbi"), QStringLiteral("更新日"), CellEditor::Date, {}},
    };
    return columns;
}

const GridColumns &printListColumns()
{
    // The remarks keep their line breaks only in a memo editor, and a date
    // typed as free text would be dropped when it does not read as a date.
    static const GridColumns columns = {
        labelled("IsDispData", CellEditor::CheckBox),
        {QStringLiteral("IsInsatu"), QStringLiteral("印刷"), CellEditor::CheckBox, {}},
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
    static const GridColumns columns = {{QStringLiteral("Simei"), QStringLiteral("氏名"), CellEditor::Text, {}}};
    return columns;
}

} // namespace mainwin
