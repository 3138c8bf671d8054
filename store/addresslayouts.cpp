/*
 * Describes the columns, key and index of the address and photo tables as data, with no database
 * access here. Each layout is built on the first call and the same object is handed out from then
 * on. The two tables meet through numbers: a photo row's MasterCounter holds the Counter of the
 * address row it belongs to.
 */
#include "addresslayouts.h"

namespace store {

namespace {

// Both strings are decoded as UTF-8 because the labels are Japanese; another decoding would garble
// them.
Column text(const char *name, int size, const char *label)
{
    return Column{QString::fromUtf8(name), ColumnType::VarChar, size, QString::fromUtf8(label)};
}

// A column exported under its stored name, called by the caption on screen.
Column captioned(Column column, const char *caption)
{
    // The column is a copy, so the change reaches the caller only through the return value. The
    // caption is kept apart from the label that text() fills in.
    column.caption = QString::fromUtf8(caption);
    return column;
}

} // namespace

// The strings after the column list are told apart by position alone. Counter and Hurigana there
// repeat column names from the list, so renaming either column means changing both places.
const TableLayout &jushoLayout()
{
    // Initialisation of a local static runs once even when threads race to the first call, and the
    // reference stays valid until the program exits.
    static const TableLayout layout{
        QStringLiteral("Jusho"),
        {
            captioned({QStringLiteral("Counter"), ColumnType::AutoInc}, "通し番号"),
            {QStringLiteral("IsDispData"), ColumnType::Boolean, 0, QStringLiteral("表示")},
            {QStringLiteral("Renban"), ColumnType::Integer, 0, QStringLiteral("連番")},
            text("Simei", 40, "氏名"),
            text("Hurigana", 40, "フリガナ"),
            text("SimeiKeisho", 6, "敬称"),
            text("Renmei", 20, "連名"),
            text("RenmeiKeisho", 6, "連名敬称"),
            text("YubinBango", 13, "郵便番号"),
            text("Jusho1", 60, "住所１"),
            text("Jusho2", 60, "住所２"),
            text("TelNumber", 40, "電話"),
            text("KeitaiNumber", 40, "携帯"),
            text("FaxNumber", 40, "ファックス"),
            text("EMail", 60, "Eメール"),
            text("Kaishamei", 40, "勤務先名"),
            text("KaishaHurigana", 40, "勤務先フリガナ"),
            text("Busho1", 40, "部署１"),
            text("Busho2", 40, "部署２"),
            text("Yakushokumei", 40, "役職"),
            text("KaishaYubin", 13, "勤務先〒"),
            text("KaishaJusho1", 60, "勤務先住所１"),
            text("KaishaJusho2", 60, "勤務先住所２"),
            text("KaishaTelNumber", 40, "勤務先電話"),
            text("KaishaFaxNumber", 40, "勤務先FAX"),
            captioned({QStringLiteral("IsInsatu"), ColumnType::Boolean}, "印刷"),
            text("Sohusaki", 6, "送付先"),
            text("Aidagara", 40, "間柄"),
            text("Oboegaki", 40, "覚書き"),
            {QStringLiteral("Tanjobi"), ColumnType::Date, 0, QStringLiteral("誕生日")},
            text("Seibetu", 2, "性別"),
            {QStringLiteral("Bikou"), ColumnType::Memo, 0, QStringLiteral("備考")},
            {QStringLiteral("Sakuseibi"), ColumnType::Date, 0, QStringLiteral("登録日")},
            {QStringLiteral("Kosinbi"), ColumnType::Date, 0, QStringLiteral("更新日")},
            {QStringLiteral("Gazou"), ColumnType::Graphic, 0, QStringLiteral("画像")},
        },
        QStringLiteral("Counter"),
        QStringLiteral("KanaJun"),
        QStringLiteral("Hurigana"),
    };
    return layout;
}

// Several rows may carry the same MasterCounter, since a person can have any number of photos; the
// index on it serves finding them by person.
const TableLayout &gazouLayout()
{
    // Keyed by SQLite's own row id, like the photo rows' record number; Counter
    // is numbered by the store and has no index.
    static const TableLayout layout{
        QStringLiteral("Gazou"),
        {
            {QStringLiteral("Counter"), ColumnType::AutoInc, 0, QStringLiteral("通し番号"), true},
            {QStringLiteral("MasterCounter"), ColumnType::Integer, 0, QStringLiteral("住所の通し番号")},
            {QStringLiteral("Satueibi"), ColumnType::Date, 0, QStringLiteral("撮影日")},
            {QStringLiteral("Oboegaki"), ColumnType::VarChar, 60, QStringLiteral("覚書き")},
            {QStringLiteral("Gazou"), ColumnType::Graphic, 0, QStringLiteral("写真")},
        },
        QString(),
        QStringLiteral("MasterCounterIdx"),
        QStringLiteral("MasterCounter"),
    };
    return layout;
}

} // namespace store
