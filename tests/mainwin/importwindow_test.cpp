#include "mainwin/formjushoroku.h"
#include "mainwin/importdialog.h"
#include "store/cp932.h"
#include "windowsession.h"
#include "tests/support/testenvironment.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The order of the bases matters: the profile is constructed before the session that opens its
// data on it, and destroyed after it.
struct Window : TestProfile, WindowSession {
    Window() { show(); }
    // Writes the bytes unchanged, so the caller decides the encoding. The local QFile closes on
    // return, which flushes the contents before the path is used.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = TestProfile::path(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }
    // Reads the table by SQL rather than from the form, in Counter order, so a person stored
    // earlier comes before the imported ones.
    QStringList names()
    {
        store::SqliteStatement rows =
            dataModule->database().prepare(QStringLiteral("SELECT Simei FROM Jusho.Jusho ORDER BY Counter"));
        QStringList list;
        while (rows.step())
            list << rows.columnText(0);
        return list;
    }
};

// A missing control, or one of another type than T, ends the whole run through qFatal, so callers
// use the result without a null check.
template <typename T = QWidget>
T *in(QDialog &dialog, const char *name)
{
    auto *found = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void clickIn(QDialog &dialog, const char *name)
{
    QTest::mouseClick(in<QPushButton>(dialog, name), Qt::LeftButton);
}

// Chooses an item of a combo box by keys, as a person at the keyboard would.
void chooseByKeys(QComboBox *combo, int index)
{
    // Home first makes the result independent of the current item; index counts from zero, so 1
    // means Home and one Down.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// A header and three records, one for each outcome: a complete one, one without a name, and one
// that can match a person already stored. The postal codes differ in form, with and without the
// mark and hyphen.
const QByteArray kCp932File = store::cp932::encode(QStringLiteral(
    "名前\t〒\t住所\t携帯\r\n山田太郎\t1000001\t東京都千代田区\t090-1\r\n\t1500001\t名前なし\t\r\n佐藤花子\t〒150-0001\t東京都渋谷区\t090-2\r\n"));

} // namespace

class ImportWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapsPreviewsAndImportsAFile();
    void aChangedColumnAndEncodingAreUsedAndRemembered();
    void cancelInTheDialogWritesNothing();
    void aBinaryFileIsRefusedWithItsMessage();
    void aReadOnlyBookRefusesBeforeAskingForAFile();
    void theMenuEntryRunsTheSameCommand();
};

void ImportWindowTest::mapsPreviewsAndImportsAFile()
{
    Window w;
    // This person matches the third record by name and postal code, although the file writes the
    // code with a leading 〒.
    w.addPerson(QStringLiteral("佐藤花子"));
    w.addresses().edit();
    w.addresses().setText(u"YubinBango", QStringLiteral("150-0001"));
    QVERIFY(w.addresses().post());
    w.prompter.importFileAnswer = w.file(QStringLiteral("list.txt"), kCp932File);
    // Filled in the callback and compared after the click, because a failing QCOMPARE in a lambda
    // leaves only the lambda, not the test.
    QString countsShown;
    QStringList previewActions;
    w.prompter.onImportDialog = [&](QDialog &dialog) {
        QCOMPARE(in<QComboBox>(dialog, "ComboBoxEncoding")->currentText(), QStringLiteral("Shift_JIS (CP932)"));
        QCOMPARE(in<QComboBox>(dialog, "ComboBoxDelimiter")->currentText(), QStringLiteral("タブ"));
        QCOMPARE(in<QComboBox>(dialog, "ComboColumn1")->currentText(), QStringLiteral("氏名"));
        QCOMPARE(in<QComboBox>(dialog, "ComboColumn2")->currentText(), QStringLiteral("郵便番号"));
        // The kinds of Google's columns and the other address can be chosen for any column.
        for (const QString &target :
             {QStringLiteral("電話の種類（次の列の電話）"), QStringLiteral("住所の種類（次の列からの住所）"),
              QStringLiteral("その他の住所（建物）")})
            QVERIFY2(in<QComboBox>(dialog, "ComboColumn2")->findText(target) >= 0, qPrintable(target));
        // The first record is at row 1 of the mapping table, not row 0; the file's header line is
        // in the horizontal header.
        QCOMPARE(in<QTableWidget>(dialog, "TableMapping")->item(1, 0)->text(), QStringLiteral("山田太郎"));
        // Every field says what it is to a screen reader.
        for (const QWidget *field : dialog.findChildren<QComboBox *>())
            QVERIFY2(!field->accessibleName().isEmpty(), qPrintable(field->objectName()));
        for (const QWidget *field : dialog.findChildren<QTableWidget *>())
            QVERIFY2(!field->accessibleName().isEmpty(), qPrintable(field->objectName()));
        clickIn(dialog, "ButtonNext");
        auto *preview = in<QTableWidget>(dialog, "TablePreview");
        for (int r = 0; r < preview->rowCount(); ++r)
            previewActions << preview->item(r, 1)->text();
        // The file holds 1000001; the preview already shows it with the hyphen.
        QCOMPARE(preview->item(0, 4)->text(), QStringLiteral("100-0001"));
        // An address to be added shows what it will hold where the file gave nothing.
        const auto cellUnder = [&](int row, const QString &header) {
            // Finds the column by its heading, so the check doesn't depend on column order; a
            // missing heading gives a text that names it in the failure.
            for (int c = 0; c < preview->columnCount(); ++c) {
                if (preview->horizontalHeaderItem(c)->text() == header)
                    return preview->item(row, c)->text();
            }
            return QStringLiteral("(no column %1)").arg(header);
        };
        QCOMPARE(cellUnder(0, QStringLiteral("送付先")), QStringLiteral("自宅"));
        QCOMPARE(cellUnder(0, QStringLiteral("印刷")), QStringLiteral("×"));
        countsShown = in<QLabel>(dialog, "LabelImportCounts")->text();
        clickIn(dialog, "ButtonImport");
    };
    QString countBehindSummary;
    // Runs for each message and overwrites the value, so what remains belongs to the last one, the
    // summary.
    w.prompter.onMessage = [&](const QString &) { countBehindSummary = w.find<QLabel>("LabelKensu")->text(); };
    w.click("BitBtnImport");
    QCOMPARE(previewActions, (QStringList{QStringLiteral("追加"), QStringLiteral("氏名がないため省略"),
                                          QStringLiteral("重複のため省略（通し番号 1）")}));
    QVERIFY(countsShown.startsWith(QStringLiteral("3 件のうち 1 件を追加")));
    QCOMPARE(w.prompter.messages.texts().last(),
             QStringLiteral("1 件を読み込みました（1 件は重複のため省略、1 件は氏名がないため省略）。"));
    QCOMPARE(w.names(), (QStringList{QStringLiteral("佐藤花子"), QStringLiteral("山田太郎")}));
    // The count is the new one while the summary is read.
    QCOMPARE(countBehindSummary, QStringLiteral("件数：2"));
    QCOMPARE(w.prompter.works.last().text, QStringLiteral("住所を読み込んでいます…"));
}

// The Target value serves as the combo box index, so the items of a column's combo box must stay
// in the order of that enum.
void ImportWindowTest::aChangedColumnAndEncodingAreUsedAndRemembered()
{
    Window w;
    w.prompter.importFileAnswer = w.file(QStringLiteral("list.txt"), kCp932File);
    w.prompter.onImportDialog = [&](QDialog &dialog) {
        // Read as UTF-8 the header is garbled; back to CP932 it is right again.
        auto *encoding = in<QComboBox>(dialog, "ComboBoxEncoding");
        chooseByKeys(encoding, 0);
        QVERIFY(in<QTableWidget>(dialog, "TableMapping")->horizontalHeaderItem(0)->text() != QStringLiteral("名前"));
        chooseByKeys(encoding, 1);
        QCOMPARE(in<QTableWidget>(dialog, "TableMapping")->horizontalHeaderItem(0)->text(), QStringLiteral("名前"));
        // The mobile number goes to the telephone instead.
        chooseByKeys(in<QComboBox>(dialog, "ComboColumn4"), int(importing::Target::TelNumber));
        clickIn(dialog, "ButtonNext");
        clickIn(dialog, "ButtonImport");
    };
    w.click("BitBtnImport");
    store::SqliteStatement row =
        w.dataModule->database().prepare(QStringLiteral("SELECT TelNumber, KeitaiNumber FROM Jusho.Jusho ORDER BY Counter"));
    // The book was empty, so the first row by Counter is the file's first record.
    QVERIFY(row.step());
    QCOMPARE(row.columnText(0), QStringLiteral("090-1"));
    QCOMPARE(row.columnText(1), QString());

    // The next file of that header starts from the mapping chosen.
    const QStringList header = {QStringLiteral("名前"), QStringLiteral("〒"), QStringLiteral("住所"), QStringLiteral("携帯")};
    // The mapping is looked up by the header texts alone, without the file's name or path.
    const std::optional<importing::CsvMapping> kept = importing::rememberedMapping(header);
    QVERIFY(kept);
    // Columns count from zero here but from one in the control names, so at(3) is what
    // ComboColumn4 chose.
    QCOMPARE(int(kept->columns.at(3)), int(importing::Target::TelNumber));
}

void ImportWindowTest::cancelInTheDialogWritesNothing()
{
    Window w;
    w.prompter.importFileAnswer = w.file(QStringLiteral("list.txt"), kCp932File);
    w.prompter.onImportDialog = [&](QDialog &dialog) {
        // Going on to the preview first shows that building it stores nothing either.
        clickIn(dialog, "ButtonNext");
        clickIn(dialog, "ButtonCancel");
    };
    w.click("BitBtnImport");
    QVERIFY(w.names().isEmpty());
    QVERIFY(w.prompter.messages.texts().isEmpty());
}

void ImportWindowTest::aBinaryFileIsRefusedWithItsMessage()
{
    Window w;
    QByteArray binary("\x89PNG\r\n\x1a\n", 8);
    // The name ends in .csv, so the refusal has to come from the content.
    binary += QByteArray(64, '\0');
    w.prompter.importFileAnswer = w.file(QStringLiteral("photo.csv"), binary);
    w.click("BitBtnImport");
    QCOMPARE(w.prompter.messages.texts(),
             QStringList{QStringLiteral("photo.csv は文字のファイルではないため読み込めません（画像や圧縮ファイルなどのようです）。\n住所録は変わっていません。")});
}

void ImportWindowTest::aReadOnlyBookRefusesBeforeAskingForAFile()
{
    Window w;
    w.addresses().setReadOnly(true);
    w.click("BitBtnImport");
    // An empty list proves the file question was never reached, since the prompter records each
    // opening before it answers.
    QVERIFY(w.prompter.importDialogs.isEmpty());
    QCOMPARE(w.prompter.messages.texts(), QStringList{w.dataModule->readOnlyMessage()});
}

void ImportWindowTest::theMenuEntryRunsTheSameCommand()
{
    Window w;
    w.find<QWidget>("Panel2")->setFocus();
    // No file answer is set, which counts as cancelling, so the command ends after the one file
    // question recorded here.
    QTest::keyClick(w.form, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(w.prompter.importDialogs.size(), 1);
    QCOMPARE(w.prompter.importDialogs.first(), w.dataModule->DocDir());
}

QTEST_MAIN(ImportWindowTest)
#include "importwindow_test.moc"
