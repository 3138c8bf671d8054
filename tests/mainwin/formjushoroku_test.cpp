/*
 * Drives the address book's main window through its real widgets, with a ScriptedPrompter
 * answering its questions and recording its messages. Each test makes a TestProfile first and then
 * a Session, which holds the form, the data module and the prompter; locals are destroyed in
 * reverse order, so the profile outlives the window that uses it. Tests on saved state write
 * settings before the Session exists, or close one Session and start another on the same profile.
 * Results are read from the widgets, from the dataset, or from the settings store through a
 * separate QSettings object.
 */
#include "store/appsettings.h"
#include "store/dtmjushoroku.h"
#include "mainwin/grid/addresslistgrid.h"
#include "mainwin/grid/datasettableview.h"
#include "mainwin/grid/datasettablemodel.h"
#include "mainwin/formjushoroku.h"
#include "windowsession.h"
#include "tests/support/testenvironment.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using mainwin::TFormJushoroku;
using store::AppSettings;
using store::TDtmJushoroku;

namespace {

// Opens the settings store directly, so a test sees what was really saved and not what the form
// holds in memory. QSettings cannot be copied; returning it works because the object is built
// straight in the caller's variable.
QSettings rawSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kobaltia"),
                     AppSettings::applicationKey());
}

// Stores each value as text. Call it before creating the Session, because the form takes its
// position and font from the settings while it is being set up. Keys must be Latin-1; values may
// be any UTF-8.
void writeSettings(std::initializer_list<std::pair<const char *, const char *>> values)
{
    QSettings settings = rawSettings();
    for (const auto &[key, value] : values)
        settings.setValue(QString::fromLatin1(key), QString::fromUtf8(value));
}

// The window's own close button.
void clickClose(WindowSession &s)
{
    s.click("BitBtnClose");
}

using Session = WindowSession;

} // namespace

// Qt Test finds the tests through the meta-object, so each must be a private slot, and they run in
// the order declared here. A slot whose name ends in _data is not a test itself: it supplies the
// rows for the test with the same name, which then runs once for each row.
class FormJushorokuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartShowsTheFrameWithDefaults();
    void captionShowsTheArgumentAsTyped();
    void countFollowsTheShownRecords();
    void positionIsKeptWhenTheBoxIsTicked();
    void clearedBoxKeepsTheOlderPositionAndCentresNextTime();
    void savedPositionDefaultsAndOffScreenPlaces();
    void fontComesFromTheSettings_data();
    void fontComesFromTheSettings();
    void fontCommandSavesNameAndSizeEvenWhenCancelled();
    void closingWithAnUnstoredChangeAsks();
    void aChangeThatCannotBeStoredKeepsTheWindowOpen();
    void everyCloseTakesTheOpenCellEditorsText_data();
    void everyCloseTakesTheOpenCellEditorsText();
    void versionAndHelp();
    void disabledControlsLookDisabled();
    void screenReadersNameEveryField();
    void firstStartColumnsFitTheFontAndAreSavedAsShown();
    void firstSizeShowsEveryTextWhole_data();
    void firstSizeShowsEveryTextWhole();
    void aBookThatCannotBeOpenedStillGivesAWorkingWindow();
};

// Runs with no stored settings at all, so each value checked here is a built-in default. The title
// is compared twice because it is the bare program name until the window is shown and gains the
// data folder only then.
void FormJushorokuTest::firstStartShowsTheFrameWithDefaults()
{
    TestProfile profile;
    Session s;
    QCOMPARE(s.form->windowTitle(), QStringLiteral("ハルニレ"));
    s.show();
    QCOMPARE(s.form->windowTitle(), QStringLiteral("ハルニレ - ") + profile.dataDir());
    QCOMPARE(s.find<QLabel>("LabelKensu")->text(), QStringLiteral("件数：0"));

    auto *pages = s.find<QTabWidget>("cxPageControlJushoCard");
    QVERIFY(pages);
    QCOMPARE(pages->count(), 4);
    const QStringList captions = {QStringLiteral("住所一覧"), QStringLiteral("カード形式"), QStringLiteral("画  像"),
                                  QStringLiteral("印  刷")};
    const QStringList names = {QStringLiteral("cxTabSheetJusho"), QStringLiteral("cxTabSheetCard"),
                               QStringLiteral("cxTabSheetGazou"), QStringLiteral("cxTabSheetInsatu")};
    // Captions and object names are checked by index, so this also fixes the page order that other
    // tests rely on when they call setCurrentIndex with a bare number.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pages->tabText(i), captions[i]);
        QCOMPARE(pages->widget(i)->objectName(), names[i]);
    }
    QCOMPARE(pages->currentIndex(), 0);
    auto *homeWork = s.find<QTabWidget>("cxPageControlJitakuKinmusaki");
    QCOMPARE(homeWork->tabText(0), QStringLiteral("自  宅"));
    QCOMPARE(homeWork->tabText(1), QStringLiteral("勤務先"));
    QCOMPARE(homeWork->currentIndex(), 0);
    auto *print = s.find<QTabWidget>("cxPageControlPrint");
    QCOMPARE(print->tabText(0), QStringLiteral("現在の行だけを印刷する"));
    QCOMPARE(print->tabText(1), QStringLiteral("表示されている行を印刷する"));
    QCOMPARE(print->currentIndex(), 0);
    QCOMPARE(s.find<QLabel>("LabelMaisu")->text(), QStringLiteral("枚数："));

    // QFont::family() gives the family that was asked for, not the one the system substitutes, so
    // this holds even where the font is not installed.
    QCOMPARE(s.form->font().family(), QStringLiteral("Yu Gothic UI"));
    QCOMPARE(s.form->font().pointSize(), 11);
    QVERIFY(!s.find<QCheckBox>("CheckBoxPositionSize")->isChecked());
    // The designed size, grown as far as this font needs.
    QCOMPARE(s.form->size(), s.form->minimumSize());
    // Only lower bounds can be given here, since the minimum grows with the metrics of the font in
    // use.
    QVERIFY(s.form->width() >= 800 && s.form->height() >= 610);
    QCOMPARE(s.find<QPushButton>("BitBtnClose")->text(), QStringLiteral("閉じる(&C)"));
    QCOMPARE(s.find<QPushButton>("BitBtnFont")->text(), QStringLiteral("フォント"));
    QCOMPARE(s.find<QToolButton>("SpeedButtonVersion")->width(), 70);

    // With the box unticked, closing records the choice as 0 but writes no Position/Top, so there
    // is no place for a later start to restore.
    clickClose(s);
    QVERIFY(!s.form->isVisible());
    QCOMPARE(rawSettings().value(QStringLiteral("Position/IsSave")).toString(), QStringLiteral("0"));
    QVERIFY(!rawSettings().contains(QStringLiteral("Position/Top")));
}

void FormJushorokuTest::captionShowsTheArgumentAsTyped()
{
    TestProfile profile;
    // The "./" in the middle would disappear if the path were normalised on its way to the title,
    // so an exact match shows that the text is kept as given.
    const QString argument = profile.path(QStringLiteral("book/./here"));
    Session s(argument);
    s.show();
    QCOMPARE(s.form->windowTitle(), QStringLiteral("ハルニレ - ") + argument);
}

void FormJushorokuTest::countFollowsTheShownRecords()
{
    TestProfile profile;
    Session s;
    s.addPerson(QStringLiteral("山田"));
    s.addPerson(QStringLiteral("佐藤"));
    s.show();
    QCOMPARE(s.find<QLabel>("LabelKensu")->text(), QStringLiteral("件数：2"));
    // The record is removed through the dataset and the label is then refreshed explicitly. Two
    // people were added and one is removed, so the label goes from 2 to 1.
    s.dataModule->DBTableJushoroku().remove();
    s.form->refreshCount();
    QCOMPARE(s.find<QLabel>("LabelKensu")->text(), QStringLiteral("件数：1"));
}

// Saves a place in one Session and restores it in a second. The inner block destroys the first
// Session before the next one is created on the same profile.
void FormJushorokuTest::positionIsKeptWhenTheBoxIsTicked()
{
    TestProfile profile;
    {
        Session s;
        s.show();
        QTest::mouseClick(s.find<QCheckBox>("CheckBoxPositionSize"), Qt::LeftButton);
        s.form->move(40, 30);
        // The size must stay above the form's minimum. QWidget::resize raises anything smaller,
        // and the saved numbers would then differ from the 900 and 740 expected below.
        s.form->resize(900, 740);
        clickClose(s);
        QSettings raw = rawSettings();
        QCOMPARE(raw.value(QStringLiteral("Position/IsSave")).toString(), QStringLiteral("1"));
        QCOMPARE(raw.value(QStringLiteral("Position/Left")).toString(), QStringLiteral("40"));
        QCOMPARE(raw.value(QStringLiteral("Position/Top")).toString(), QStringLiteral("30"));
        QCOMPARE(raw.value(QStringLiteral("Position/Width")).toString(), QStringLiteral("900"));
        QCOMPARE(raw.value(QStringLiteral("Position/Height")).toString(), QStringLiteral("740"));
    }
    Session again;
    QVERIFY(again.find<QCheckBox>("CheckBoxPositionSize")->isChecked());
    // This Session is never shown, so position and size must already be set when the form has been
    // constructed.
    QCOMPARE(again.form->pos(), QPoint(40, 30));
    QCOMPARE(again.form->size(), QSize(900, 740));
}

// Unticking the box changes only the flag. The window is moved to 300, 200 before closing, yet Top
// and Left must still read 123 and 77 afterwards, and the next start must ignore them.
void FormJushorokuTest::clearedBoxKeepsTheOlderPositionAndCentresNextTime()
{
    TestProfile profile;
    writeSettings({{"Position/IsSave", "1"}, {"Position/Top", "123"}, {"Position/Left", "77"},
                   {"Position/Width", "850"}, {"Position/Height", "650"}});
    {
        Session s;
        s.show();
        QCOMPARE(s.form->pos(), QPoint(77, 123));
        // The stored flag of 1 ticked the box at start, so this one click clears it.
        QTest::mouseClick(s.find<QCheckBox>("CheckBoxPositionSize"), Qt::LeftButton);
        s.form->move(300, 200);
        clickClose(s);
    }
    QSettings raw = rawSettings();
    QCOMPARE(raw.value(QStringLiteral("Position/IsSave")).toString(), QStringLiteral("0"));
    QCOMPARE(raw.value(QStringLiteral("Position/Top")).toString(), QStringLiteral("123"));
    QCOMPARE(raw.value(QStringLiteral("Position/Left")).toString(), QStringLiteral("77"));

    Session next;
    QCOMPARE(next.form->size(), next.form->minimumSize());
    // Works out the expected place with QRect's own integer rounding. For an available area of
    // 1920 x 1080 at 0, 0 the centre is 959, 539, and a window of 800 x 610 then starts at 560,
    // 235.
    QRect centred(QPoint(), next.form->size());
    centred.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    QCOMPARE(next.form->pos(), centred.topLeft());
}

void FormJushorokuTest::savedPositionDefaultsAndOffScreenPlaces()
{
    {
        TestProfile profile;
        // Only the flag is stored, so all four numbers must come from their defaults.
        writeSettings({{"Position/IsSave", "1"}});
        Session s;
        QCOMPARE(s.form->pos(), QPoint(10, 10));
        QCOMPARE(s.form->size(), s.form->minimumSize()); // 800 x 600 raised to the minimum
    }
    {
        TestProfile profile;
        // Each value falls back on its own: "x" is not a number, so Left becomes 10, while 5000 is
        // a valid number and is kept even though it may lie below the screen.
        writeSettings({{"Position/IsSave", "1"}, {"Position/Top", "5000"}, {"Position/Left", "x"}});
        Session s;
        QCOMPARE(s.form->pos(), QPoint(10, 5000));
    }
}

// The size column is text, because the setting can hold anything. "abc" and an empty string both
// give the default of 11. An empty expectedName means that the family is not checked for that row.
void FormJushorokuTest::fontComesFromTheSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<int>("expectedSize");
    QTest::newRow("stored") << QStringLiteral("IPAexGothic") << QStringLiteral("14") << QStringLiteral("IPAexGothic") << 14;
    QTest::newRow("letters") << QStringLiteral("IPAexGothic") << QStringLiteral("abc") << QStringLiteral("IPAexGothic") << 11;
    QTest::newRow("empty size") << QString() << QString() << QString() << 11;
}

void FormJushorokuTest::fontComesFromTheSettings()
{
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(QString, expectedName);
    QFETCH(int, expectedSize);
    TestProfile profile;
    {
        // The block ends the life of this QSettings before the Session starts. Its destructor
        // writes out pending changes, so the form reads the values just set.
        QSettings raw = rawSettings();
        raw.setValue(QStringLiteral("Font/FontName"), name);
        raw.setValue(QStringLiteral("Font/FontSize"), size);
    }
    Session s;
    if (!expectedName.isEmpty())
        QCOMPARE(s.form->font().family(), expectedName);
    QCOMPARE(s.form->font().pointSize(), expectedSize);
}

void FormJushorokuTest::fontCommandSavesNameAndSizeEvenWhenCancelled()
{
    TestProfile profile;
    Session s;
    s.show();
    auto *button = s.find<QPushButton>("BitBtnFont");
    // No fontAnswer has been set yet, so the font stays as it was. The command must still write
    // the current name and size, which a fresh profile did not contain.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(rawSettings().value(QStringLiteral("Font/FontName")).toString(), QStringLiteral("Yu Gothic UI"));
    QCOMPARE(rawSettings().value(QStringLiteral("Font/FontSize")).toString(), QStringLiteral("11"));

    QFont chosen(QStringLiteral("IPAexGothic"), 14);
    // Bold must reach the form, though the settings checked below cover only name and size.
    chosen.setBold(true);
    s.prompter.fontAnswer = chosen;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(s.form->font().family(), QStringLiteral("IPAexGothic"));
    QVERIFY(s.form->font().bold());
    QCOMPARE(rawSettings().value(QStringLiteral("Font/FontName")).toString(), QStringLiteral("IPAexGothic"));
    QCOMPARE(rawSettings().value(QStringLiteral("Font/FontSize")).toString(), QStringLiteral("14"));
    // The window font reaches the page tabs, but not the status bar's own font.
    QCOMPARE(s.find<QTabWidget>("cxPageControlJushoCard")->font().family(), QStringLiteral("IPAexGothic"));
    QCOMPARE(s.find<QLabel>("LabelKensu")->font().family(), QStringLiteral("Yu Gothic UI"));
}

// Takes one window through each answer in turn. The steps build on each other: the insert begun
// here is still pending after Cancel and after the refused Yes, and the record stored by the
// second Yes is the one that No later restores.
void FormJushorokuTest::closingWithAnUnstoredChangeAsks()
{
    using Answer = store::Prompter::Answer;
    const QString question = QStringLiteral("編集中のデータを保存しますか？");
    TestProfile profile;
    Session s;
    s.show();
    store::Dataset &addresses = s.dataModule->DBTableJushoroku();
    // append() opens a new record without storing it. Filling in only the address makes it a
    // pending change that lacks the required name.
    QVERIFY(addresses.append());
    addresses.setText(u"Jusho1", QStringLiteral("東京都"));

    // Cancel keeps the window and the change.
    s.prompter.messages.answers = {Answer::Cancel};
    clickClose(s);
    QVERIFY(s.form->isVisible());
    QCOMPARE(addresses.state(), store::Dataset::State::Insert);

    // Yes with no name: the name check refuses, the window stays.
    s.prompter.messages.clear();
    s.prompter.messages.answers = {Answer::Yes};
    clickClose(s);
    QVERIFY(s.form->isVisible());
    // The list was cleared just before, so this exact match also proves the order: first the
    // question, then the refusal from the name check.
    QCOMPARE(s.prompter.messages.texts(), QStringList({question, QStringLiteral("「氏名」が入力されていません。")}));

    // Yes with a name stores the record and closes.
    addresses.setText(u"Simei", QStringLiteral("山田"));
    s.prompter.messages.answers = {Answer::Yes};
    clickClose(s);
    QVERIFY(!s.form->isVisible());
    QCOMPARE(addresses.recordCount(), 1);

    // No discards.
    s.show();
    // The form is hidden by the close but still exists, so it can be shown again and the stored
    // record edited for the next case.
    QVERIFY(addresses.edit());
    addresses.setText(u"Simei", QStringLiteral("変更"));
    s.prompter.messages.answers = {Answer::No};
    clickClose(s);
    QVERIFY(!s.form->isVisible());
    QCOMPARE(addresses.text(u"Simei"), QStringLiteral("山田"));

    // Nothing pending: no question.
    s.prompter.messages.clear();
    s.show();
    clickClose(s);
    QVERIFY(s.prompter.messages.messages.empty());
}

// Storing the change fails: the error is shown and the window stays open with
// the change, however the close came.
void FormJushorokuTest::aChangeThatCannotBeStoredKeepsTheWindowOpen()
{
    // The record has a name, so it passes the name check and the failure can come only from the
    // database write.
    TestProfile profile;
    Session s;
    s.show();
    s.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
    store::Dataset &addresses = s.dataModule->DBTableJushoroku();
    QVERIFY(addresses.edit());
    addresses.setText(u"Jusho1", QStringLiteral("東京都"));
    // SQLite refuses writes on this connection while query_only is on, whereas reads still work.
    // This makes storing fail without touching the file or its permissions.
    s.dataModule->database().exec(QStringLiteral("PRAGMA query_only = ON"));
    // Runs the direct close first and the button second. The first round must leave the change
    // pending, or the second would have nothing to ask about.
    for (const bool byButton : {false, true}) {
        s.prompter.messages.clear();
        s.prompter.messages.answers = {store::Prompter::Answer::Yes};
        if (byButton)
            clickClose(s);
        else
            QVERIFY(!s.form->close());
        QVERIFY(s.form->isVisible());
        // Exactly two messages are expected: the question at index 0 and the storage error at
        // index 1.
        QCOMPARE(s.prompter.messages.messages.size(), 2);
        QCOMPARE(s.prompter.messages.messages[1].kind, QStringLiteral("error"));
        QCOMPARE(addresses.state(), store::Dataset::State::Edit);
        QCOMPARE(addresses.text(u"Jusho1"), QStringLiteral("東京都"));
    }
    // Once the disk can be written again, the close stores the change.
    s.dataModule->database().exec(QStringLiteral("PRAGMA query_only = OFF"));
    s.prompter.messages.answers = {store::Prompter::Answer::Yes};
    QVERIFY(s.form->close());
}

// The rows differ in what happens to the keyboard focus. A cell editor usually hands over its text
// when it loses focus, so a close that leaves the focus in the editor has to collect that text by
// another way.
void FormJushorokuTest::everyCloseTakesTheOpenCellEditorsText_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("window manager") << QStringLiteral("wm");
    QTest::newRow("Alt+C (a click without focus)") << QStringLiteral("alt");
    QTest::newRow("close button") << QStringLiteral("click");
}

// Text typed into a list cell and not yet confirmed is part of the change
// that the close question offers to store.
void FormJushorokuTest::everyCloseTakesTheOpenCellEditorsText()
{
    QFETCH(QString, how);
    TestProfile profile;
    {
        Session s;
        s.show();
        s.form->activateWindow();
        // The editor is found below through QApplication::focusWidget(), which is null unless one
        // of the program's windows is active, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(s.form));
        s.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
        auto *grid = s.find<mainwin::DatasetTableView>("cxGrid1DBBandedTableView1");
        // The column is looked up by field name, so the test does not depend on the order of
        // columns in the grid.
        const QModelIndex cell = grid->model()->index(0, grid->datasetModel()->columnOf(u"Jusho1"));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->scrollTo(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        // F2 opens the editor and gives it the focus. The cast yields null if something other than
        // a line edit has it, and the check then ends the test before any typing.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        // No Enter follows, so at the time of the close the text exists only in the editor.
        QTest::keyClicks(editor, QStringLiteral("tokyo"));

        s.prompter.messages.answers = {store::Prompter::Answer::Yes};
        if (how == QStringLiteral("wm"))
            QVERIFY(s.form->close());
        else if (how == QStringLiteral("alt")) {
            // What the button's Alt+C does: a click that leaves the focus where it is.
            s.find<QPushButton>("BitBtnClose")->animateClick();
            // animateClick() presses the button and releases it later from a timer. The form is
            // therefore still open when the call returns, and this macro runs the event loop until
            // it closes.
            QTRY_VERIFY(!s.form->isVisible());
        }
        else
            clickClose(s);
        QVERIFY(!s.form->isVisible());
        QCOMPARE(s.prompter.messages.texts(), QStringList{QStringLiteral("編集中のデータを保存しますか？")});
    }
    // A new Session reads the book afresh, which shows that the text was stored and not just left
    // in the first window's dataset.
    Session again;
    QCOMPARE(again.addresses().text(u"Jusho1"), QStringLiteral("tokyo"));
}

// The default widths were made for another font: they grow to fit the
// text in use, the fixed band does not stretch them, and they are saved as shown.
void FormJushorokuTest::firstStartColumnsFitTheFontAndAreSavedAsShown()
{
    TestProfile profile;
    // Declared outside the block so that the widths survive the first Session and can be compared
    // with the settings and with the second one.
    QList<int> shown;
    {
        Session s;
        s.show();
        auto *list = s.find<mainwin::AddressListGrid>("cxGrid1DBBandedTableView1");
        auto *print = s.find<mainwin::DatasetTableView>("cxGridDBTableView1");
        const QFontMetrics metrics = list->fontMetrics();
        const auto widthOf = [](mainwin::DatasetTableView *grid, const char16_t *field) {
            return grid->columnWidth(grid->datasetModel()->columnOf(QStringView(field)));
        };
        // Typical contents for four fields. The widths must exceed the bare text advance, leaving
        // something for cell margins, and the print grid must use the same widths as the list.
        const std::pair<const char16_t *, QString> fitting[] = {
            {u"YubinBango", QStringLiteral("100-0001")}, {u"KaishaYubin", QStringLiteral("100-0001")},
            {u"Sohusaki", QStringLiteral("勤務先")},       {u"Simei", QStringLiteral("山田　太郎")},
        };
        for (const auto &[field, text] : fitting) {
            QVERIFY(widthOf(list, field) > metrics.horizontalAdvance(text));
            QCOMPARE(widthOf(print, field), widthOf(list, field));
        }
        // Columns 0 to 2 make up the fixed band. If the band were stretched to fill space, these
        // columns would be wider than their defaults and the sum below would not match.
        const mainwin::GridColumnWidths::Widths defaults = list->defaultWidths();
        for (int c = 0; c < 3; ++c)
            QCOMPARE(list->columnWidth(c), defaults[size_t(c)]);
        QCOMPARE(list->fixedBandWidth(), defaults[0] + defaults[1] + defaults[2]);
        for (int c = 0; c < list->model()->columnCount(); ++c)
            shown << list->columnWidth(c);
        clickClose(s);
    }
    QSettings raw = rawSettings();
    // Each column is saved under its field name and the band under Band0 as a sum. If the first
    // three columns were 40, 60 and 120 wide, Grid/Band0 would have to read 220.
    QCOMPARE(raw.value(QStringLiteral("Grid/DispData")).toString(), QString::number(shown[0]));
    QCOMPARE(raw.value(QStringLiteral("Grid/Simei")).toString(), QString::number(shown[2]));
    QCOMPARE(raw.value(QStringLiteral("Grid/Band0")).toString(), QString::number(shown[0] + shown[1] + shown[2]));
    Session again;
    again.show();
    auto *list = again.find<mainwin::AddressListGrid>("cxGrid1DBBandedTableView1");
    for (int c = 0; c < list->model()->columnCount(); ++c)
        QCOMPARE(list->columnWidth(c), shown[c]);
}

namespace {

// Whether a line edit is wide enough for the text without scrolling it. A line
// edit's own size hint is room for 17 "x"; the rest of it is the frame, the
// margins and any button inside.
bool holdsWhole(const QLineEdit *edit, const QString &text)
{
    const QFontMetrics metrics = edit->fontMetrics();
    // The qualified call skips any sizeHint override in a derived class, for which the 17 "x" rule
    // might not hold. With a hint of 150 and an "x" of 7, the surroundings take 150 - 119 = 31, so
    // a text of 100 needs a width of 131.
    const int around = edit->QLineEdit::sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
    return edit->width() >= metrics.horizontalAdvance(text) + around;
}

} // namespace

// At the first start, in whatever fonts the desktop has, no caption runs into
// its neighbour or is cut and no field hides part of what it typically holds.
void FormJushorokuTest::firstSizeShowsEveryTextWhole_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("fontSize");
    QTest::newRow("no settings") << QString() << QString();
    // The second row starts with a font already chosen, so the layout has to grow for stored fonts
    // as well as for the default one.
    QTest::newRow("a larger font chosen before") << QStringLiteral("IPAexGothic") << QStringLiteral("14");
}

void FormJushorokuTest::firstSizeShowsEveryTextWhole()
{
    QFETCH(QString, fontName);
    QFETCH(QString, fontSize);
    TestProfile profile;
    if (!fontName.isEmpty()) {
        QSettings raw = rawSettings();
        raw.setValue(QStringLiteral("Font/FontName"), fontName);
        raw.setValue(QStringLiteral("Font/FontSize"), fontSize);
    }
    Session s;
    const QString address = QStringLiteral("東京都千代田区千代田１－１");
    s.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
    QVERIFY(s.addresses().edit());
    // The home address is deliberately longer than the part whose fit is tested; the workplace
    // address is exactly that part. This allows the check at the end that an overlong text is
    // shown from its beginning.
    s.addresses().setText(u"Jusho1", address + QStringLiteral("　ハルニレマンション１０１号室"));
    s.addresses().setText(u"KaishaJusho1", address);
    QVERIFY(s.addresses().post());
    s.show();
    auto *pages = s.find<QTabWidget>("cxPageControlJushoCard");
    // A push button's size hint is the room its style wants for the caption, so a button smaller
    // than its hint in either direction may cut the text.
    const auto buttonShowsItsCaption = [](const QPushButton *button) {
        return button->width() >= button->sizeHint().width() && button->height() >= button->sizeHint().height();
    };

    auto *copy = s.find<QPushButton>("BitBtnCopyAppe");
    auto *csv = s.find<QPushButton>("BitBtnCSVOut");
    QVERIFY(buttonShowsItsCaption(copy));
    QVERIFY(buttonShowsItsCaption(csv));
    // QRect::right() is the last pixel inside, so buttons that just touch still pass: one at x 10
    // with width 100 ends at 109, and its neighbour may start at 110.
    QVERIFY(copy->geometry().right() < csv->geometry().left());

    // Each page is made current before its fields are measured, because widgets on a tab that has
    // not been shown have not yet been given their final size.
    pages->setCurrentIndex(1);
    auto *birthday = s.find<QLineEdit>("cxDBDateEdit1");
    // The placeholder is visible only in an empty field, so the check of its width is meaningful
    // only if no birthday is set.
    QVERIFY(birthday->text().isEmpty());
    QVERIFY2(holdsWhole(birthday, birthday->placeholderText()), qPrintable(QString::number(birthday->width())));
    QVERIFY(holdsWhole(birthday, QStringLiteral("2000/12/28")));

    pages->setCurrentIndex(2);
    auto *taken = s.find<QLineEdit>("cxDBDateEdit2");
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // 24 to 30 December 2000 runs from Sunday to Saturday, so every weekday name is tried once.
    // The explicit Japanese locale gives texts such as 2000/12/24 (日曜日) whatever the system
    // language is.
    for (int day = 24; day <= 30; ++day) {
        const QString shown = japanese.toString(QDate(2000, 12, day), QStringLiteral("yyyy/MM/dd (dddd)"));
        QVERIFY2(holdsWhole(taken, shown), qPrintable(shown + QStringLiteral(" in ") + QString::number(taken->width())));
    }

    pages->setCurrentIndex(3);
    auto *printPages = s.find<QTabWidget>("cxPageControlPrint");
    for (int sub = 0; sub < printPages->count(); ++sub) {
        printPages->setCurrentIndex(sub);
        for (const QPushButton *button : printPages->currentWidget()->findChildren<QPushButton *>())
            QVERIFY2(buttonShowsItsCaption(button), qPrintable(button->objectName()));
    }
    printPages->setCurrentIndex(0);
    // Both lines must hold the common address whole. A line edit scrolls to keep its cursor in
    // view, so a cursor at 0 means that the start of a longer text is what shows.
    for (const char *name : {"DBEditPrintJusho1", "DBEditPrintKaishaJusho1"}) {
        auto *line = s.find<QLineEdit>(name);
        QVERIFY2(holdsWhole(line, address), name);
        // A longer address shows where it begins.
        QVERIFY2(line->text().startsWith(address) && line->cursorPosition() == 0, name);
    }
}

// Each field is named after the label before it, through the label's buddy.
void FormJushorokuTest::screenReadersNameEveryField()
{
    TestProfile profile;
    Session s;
    s.show();
    // Asks Qt's accessibility layer for the name, as a screen reader would. A widget without an
    // accessible interface gives an empty string, which fails the checks below instead of
    // crashing.
    const auto nameOf = [](QWidget *w) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    // A sample of fields whose exact label matters. The loop after it covers the remaining fields
    // on three pages, but only requires that their name is not empty.
    const std::pair<const char *, QString> named[] = {
        {"plKanaDBEdit1", QStringLiteral("氏名：")},        {"DBEditHurigana", QStringLiteral("フリガナ：")},
        {"cxDBMaskEditZip", QStringLiteral("郵便番号：")},  {"cxDBDateEdit1", QStringLiteral("誕生日：")},
        {"DBMemo2", QStringLiteral("備考：")},              {"DBComboBoxSohusaki", QStringLiteral("送付先：")},
        {"cxDBMaskEditKinmusaki", QStringLiteral("勤務先〒：")}, {"DBEditPrintKaishamei", QStringLiteral("勤務先名：")},
        {"cxDBDateEdit2", QStringLiteral("撮影日：")},      {"DBReturnEdit10", QStringLiteral("覚書き：")},
    };
    for (const auto &[name, label] : named)
        QCOMPARE(nameOf(s.find(name)), label);
    const char *pages[] = {"cxTabSheetCard", "cxTabSheetGazou", "cxTabSheetInsatu"};
    int fields = 0;
    for (const char *page : pages) {
        for (QWidget *w : s.find(page)->findChildren<QWidget *>()) {
            const bool entry = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                               || qobject_cast<QComboBox *>(w);
            // Skips widgets that are not input fields, and also the unnamed or "qt_" line edits
            // that Qt creates inside composite widgets, which have no label of their own.
            if (!entry || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            ++fields;
            QVERIFY2(!nameOf(w).isEmpty(), qPrintable(w->objectName()));
        }
    }
    // Without a lower limit the loop would also pass if it found no fields at all.
    QVERIFY(fields > 40);
}

// Controls with a font of their own keep black text only while enabled.
void FormJushorokuTest::disabledControlsLookDisabled()
{
    TestProfile profile;
    Session s;
    s.show();
    s.click("RadioButtonJitaku"); // disables the workplace print buttons
    auto *button = s.find<QPushButton>("ButtonYokoKinmu");
    QVERIFY(!button->isEnabled());
    // Compares one colour role between the disabled and active groups. A palette given a single
    // text colour for all groups would return equal colours, and the control would look usable
    // while disabled.
    const auto differs = [](const QWidget *w, QPalette::ColorRole role) {
        return w->palette().color(QPalette::Disabled, role) != w->palette().color(QPalette::Active, role);
    };
    QVERIFY(differs(button, QPalette::ButtonText));
    int checked = 0;
    for (QWidget *w : s.form->findChildren<QWidget *>()) {
        // WA_SetPalette marks widgets that were given a palette of their own, which are the ones
        // where a fixed text colour could hide the disabled state. Widgets with a style sheet are
        // left out, as the sheet can override palette colours.
        if (!w->testAttribute(Qt::WA_SetPalette) || !w->styleSheet().isEmpty()
            || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w)))
            continue;
        ++checked;
        const QString name = w->objectName() + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
        // Checks both text roles for buttons and labels alike and puts the object and class name
        // in the failure text, since many widgets pass through this one line.
        QVERIFY2(differs(w, QPalette::ButtonText) && differs(w, QPalette::WindowText), qPrintable(name));
    }
    QVERIFY(checked > 50);
}

// F1 is sent to the form, the font button and the print tabs in turn. Each press must open one
// help address, whose fragment depends on the place where the key arrived.
void FormJushorokuTest::versionAndHelp()
{
    TestProfile profile;
    Session s;
    s.show();
    QTest::mouseClick(s.find<QToolButton>("SpeedButtonVersion"), Qt::LeftButton);
    QCOMPARE(s.prompter.aboutTexts.size(), 1);
    QVERIFY(s.prompter.aboutTexts.first().contains(QStringLiteral("バージョン")));

    s.find<QLabel>("LabelKensu")->setFocus();
    QTest::keyClick(s.form, Qt::Key_F1);
    auto *font = s.find<QPushButton>("BitBtnFont");
    font->setFocus();
    QTest::keyClick(font, Qt::Key_F1);
    s.find<QTabWidget>("cxPageControlPrint")->setFocus();
    QTest::keyClick(s.find<QTabWidget>("cxPageControlPrint"), Qt::Key_F1);
    QCOMPARE(s.prompter.openedUrls.size(), 3);
    QCOMPARE(s.prompter.openedUrls[0].fragment(), QStringLiteral("ctx-4"));
    QCOMPARE(s.prompter.openedUrls[1].fragment(), QStringLiteral("ctx-21"));
    QCOMPARE(s.prompter.openedUrls[2].fragment(), QStringLiteral("ctx-27"));
    QVERIFY(s.prompter.openedUrls[0].isLocalFile());
    // toLocalFile() leaves the fragment out, so this checks that the help page itself exists on
    // disk, not that it contains the topic.
    QVERIFY(QFileInfo::exists(s.prompter.openedUrls[0].toLocalFile()));
}

void FormJushorokuTest::aBookThatCannotBeOpenedStillGivesAWorkingWindow()
{
    TestProfile profile;
    // The first data module gets its own prompter, so its messages cannot mix with those of the
    // Session, which are compared exactly.
    ScriptedPrompter first;
    // Declared before the Session, so it keeps the book open for the whole life of the window
    // under test.
    TDtmJushoroku running(first, QString()); // holds the book
    Session s;
    // The message is already there before show(), so the failed opening is reported while the
    // Session is being constructed, and only once.
    QCOMPARE(s.prompter.messages.texts(), QStringList({QStringLiteral("データベースへ接続できませんでした。\n"
                                                                      "この住所録は別のハルニレで開かれているようです。")}));
    s.show();
    QCOMPARE(s.find<QLabel>("LabelKensu")->text(), QStringLiteral("件数：0"));
    auto *pages = s.find<QTabWidget>("cxPageControlJushoCard");
    // Visits each page and then clicks controls that would normally work on records. Nothing is
    // checked after each step; the point is that the window survives them with no open table.
    for (int i = 0; i < pages->count(); ++i)
        pages->setCurrentIndex(i);
    for (const char *name : {"CheckBoxInsatuTrue", "RadioButtonJitaku", "BitBtnCopyAppe", "BitBtnCSVOut"})
        s.click(name);
    // With no table open there is nothing to insert into, so the button has to be disabled, and
    // the count must still be 0 after all the clicks.
    QVERIFY(!s.find<QToolButton>("CaptionDBNavi2_Insert")->isEnabled());
    QCOMPARE(s.find<QLabel>("LabelKensu")->text(), QStringLiteral("件数：0"));
    clickClose(s);
    QVERIFY(!s.form->isVisible());
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots of the class.
// The include after it is required because a class with Q_OBJECT defined in a .cpp file needs its
// generated meta-object code in the same file.
QTEST_MAIN(FormJushorokuTest)
#include "formjushoroku_test.moc"
