/*
 * Tests the aids for typing into the card: keys that move the focus, the caret on entry, input
 * modes, and the reading captured while a name is typed. Each test gets a new CardForm from init,
 * waits until its window is active, and then sends keys, input method events or a recorded session
 * to the focused field. The outcome is read from the focus, the caret, the texts and the signals
 * of the form. Slots ending in _data supply the rows for the slot of the same name.
 */
#include "mainwin/entry/entrykeys.h"
#include "imerecording.h"
#include "mainwin/entry/inputmode.h"
#include "mainwin/entry/kanalineedit.h"
#include "recordedreadings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace mainwin;

namespace {

// A small card: the name field and its reading field, a return-aware edit, a
// destination combo, a field that cannot take the focus, a button that is no
// tab stop, the remarks memo, a check box and a postal-code box, in tab order.
class CardForm : public QWidget {
public:
    // The order of the add calls is the tab order, and the expected targets in
    // keysMoveTheFocus_data follow from it. Moving a field here changes those rows.
    CardForm()
    {
        auto *layout = new QVBoxLayout(this);
        name = add<KanaLineEdit>("plKanaDBEdit1", layout);
        honorific = add<QLineEdit>("DBEdit2", layout);
        reading = add<QLineEdit>("DBEditHurigana", layout);
        destination = add<QComboBox>("DBComboBoxSohusaki", layout);
        notes = add<QLineEdit>("DBEdit22", layout);
        disabled = add<QLineEdit>("DBEditDisabled", layout);
        button = add<QPushButton>("BitBtnJitakuHanToZen", layout);
        memo = add<QPlainTextEdit>("DBMemo1", layout);
        check = add<QCheckBox>("DBReturnCheckBox1", layout);
        zip = add<QLineEdit>("cxDBMaskEditZip", layout);

        destination->addItems({QStringLiteral("自宅"), QStringLiteral("勤務先")});
        disabled->setEnabled(false);
        // The button can still be clicked into but is no tab stop, so moving the focus by key has
        // to pass over it just as over the disabled field before it.
        button->setFocusPolicy(Qt::ClickFocus);

        name->setReadingTarget(reading);
        installEntryKeys(name, KeyClass::KeyDownNext);
        // The list type is spelled out because the fields are of different classes.
        for (QWidget *w : std::initializer_list<QWidget *>{honorific, reading, notes, check})
            installEntryKeys(w, KeyClass::ReturnAware);
        installEntryKeys(destination, KeyClass::KeyDownNext);
        installEntryKeys(zip, KeyClass::KeyDownNext);
        installEntryKeys(memo, KeyClass::Memo);
        setInputMode(honorific, InputMode::Hiragana);
        setInputMode(reading, InputMode::Katakana);
        setInputMode(destination, InputMode::None);
        setInputMode(notes, InputMode::Hiragana);
        setInputMode(memo, InputMode::Hiragana);
        setInputMode(zip, InputMode::Off);
    }

    QWidget *named(const QString &objectName) const { return findChild<QWidget *>(objectName); }

    KanaLineEdit *name;
    QLineEdit *honorific, *reading, *notes, *disabled, *zip;
    QComboBox *destination;
    QPushButton *button;
    QPlainTextEdit *memo;
    QCheckBox *check;

private:
    // Adding the widget to the layout makes it a child of the form, which then owns it and lets
    // named() find it by its object name.
    template <typename T> T *add(const char *objectName, QVBoxLayout *layout)
    {
        auto *w = new T;
        w->setObjectName(QString::fromLatin1(objectName));
        layout->addWidget(w);
        return w;
    }
};

// The focus may arrive only after events have been handled, so this waits for it instead of
// checking once.
void focusAndWait(QWidget *w, Qt::FocusReason reason = Qt::OtherFocusReason)
{
    w->setFocus(reason);
    QTRY_VERIFY(w->hasFocus());
}

// One event carries both parts: the commit text goes into the field and the preedit stays as text
// still being composed.
void sendInputMethod(QWidget *w, const QString &preedit, const QString &commit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(w, &event);
}

// Asks the widget through the same query that Qt's input context uses, so the tests see what an
// input method would see and not an internal flag.
bool inputMethodEnabled(QWidget *w)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(w, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

class EntryAidsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CardForm> form;

    // Plays a recording into whatever has the focus. The target is looked up anew for each event
    // because a recorded key may move it. Input method events go straight to the widget, key
    // presses are sent as press and release, and events of another kind are passed over.
    void replay(const std::vector<RecordedEvent> &events)
    {
        for (const RecordedEvent &event : events) {
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            if (event.kind == RecordedEvent::Kind::InputMethod)
                QCoreApplication::sendEvent(target, event.toInputMethodEvent().get());
            else if (event.kind == RecordedEvent::Kind::KeyPress)
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key(event.key), event.keyText, event.modifiers);
        }
    }

private Q_SLOTS:
    void init()
    {
        form = std::make_unique<CardForm>();
        form->show();
        form->activateWindow();
        // A widget in an inactive window does not report the focus, so the tests may not start
        // before this.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() { form.reset(); }

    // The first letter of a row tells the key class of the field it starts from: R for
    // ReturnAware, K for KeyDownNext, M for Memo. Each row gives the starting field, the key with
    // its modifiers and the field that must have the focus afterwards, which is the starting field
    // itself where the key is left to the control.
    void keysMoveTheFocus_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("to");
        const Qt::KeyboardModifiers none;
        QTest::newRow("R Enter") << "DBEdit2" << int(Qt::Key_Return) << none << "DBEditHurigana";
        QTest::newRow("R keypad Enter") << "DBEdit2" << int(Qt::Key_Enter) << none << "DBEditHurigana";
        QTest::newRow("R Ctrl+Enter acts as Enter")
            << "DBEdit2" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << "DBEditHurigana";
        QTest::newRow("R Shift+Enter goes back")
            << "DBEdit2" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "plKanaDBEdit1";
        QTest::newRow("R Shift+Up goes back")
            << "DBEditHurigana" << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "DBEdit2";
        QTest::newRow("R Shift+Down goes on")
            << "DBEditHurigana" << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << "DBComboBoxSohusaki";
        // ReturnAware takes the arrows only together with Shift; alone they leave the focus where
        // it is.
        QTest::newRow("R Up alone stays") << "DBEditHurigana" << int(Qt::Key_Up) << none << "DBEditHurigana";
        QTest::newRow("R Down alone stays") << "DBEditHurigana" << int(Qt::Key_Down) << none << "DBEditHurigana";
        // From DBEdit22 the next widgets are the disabled edit and the button without a tab stop,
        // so the memo is the first one able to take the focus.
        QTest::newRow("R skips disabled and non-tab-stop")
            << "DBEdit22" << int(Qt::Key_Return) << none << "DBMemo1";
        // Qt delivers Shift+Tab as Key_Backtab, so this is the key that has to be sent. The way
        // back passes over the same two widgets.
        QTest::newRow("M Shift+Tab leaves back past them")
            << "DBMemo1" << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "DBEdit22";
        QTest::newRow("R check box") << "DBReturnCheckBox1" << int(Qt::Key_Return) << none << "cxDBMaskEditZip";
        QTest::newRow("R check box back")
            << "DBReturnCheckBox1" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "DBMemo1";
        QTest::newRow("K Enter") << "plKanaDBEdit1" << int(Qt::Key_Return) << none << "DBEdit2";
        // KeyDownNext goes forward on Enter whatever the modifiers. This is where it differs from
        // ReturnAware, which goes back on Shift+Enter.
        QTest::newRow("K Shift+Enter goes on too")
            << "plKanaDBEdit1" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "DBEdit2";
        QTest::newRow("K Ctrl+Alt+Enter goes on")
            << "plKanaDBEdit1" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
            << "DBEdit2";
        QTest::newRow("K combo") << "DBComboBoxSohusaki" << int(Qt::Key_Return) << none << "DBEdit22";
        // The postal-code box is the last in tab order, so the next field is the first one of the
        // form.
        QTest::newRow("K wraps from the last") << "cxDBMaskEditZip" << int(Qt::Key_Return) << none << "plKanaDBEdit1";
        QTest::newRow("K Shift+Down is the control's")
            << "plKanaDBEdit1" << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "plKanaDBEdit1";
        // Enter belongs to the text of the memo, so Tab is its key for leaving.
        QTest::newRow("M Enter stays") << "DBMemo1" << int(Qt::Key_Return) << none << "DBMemo1";
        QTest::newRow("M Tab leaves") << "DBMemo1" << int(Qt::Key_Tab) << none << "DBReturnCheckBox1";
    }

    void keysMoveTheFocus()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, to);
        focusAndWait(form->named(from));
        QTest::keyClick(form->named(from), Qt::Key(key), modifiers);
        // Retries for a while, since the focus need not have moved by the time keyClick returns.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), to);
    }

    // ReturnAware keeps Enter from the edit, so returnPressed is not emitted. KeyDownNext lets the
    // edit handle the key as well: the signal comes once and the focus still moves on. Code
    // connected to returnPressed therefore works only on fields of the second class.
    void returnAwareConsumesEnterWhileKeyDownNextPassesItOn()
    {
        QSignalSpy honorificReturn(form->honorific, &QLineEdit::returnPressed);
        QSignalSpy nameReturn(form->name, &QLineEdit::returnPressed);
        focusAndWait(form->honorific);
        QTest::keyClick(form->honorific, Qt::Key_Return);
        QCOMPARE(honorificReturn.count(), 0);
        focusAndWait(form->name);
        QTest::keyClick(form->name, Qt::Key_Return);
        QCOMPARE(nameReturn.count(), 1);
        QVERIFY(form->honorific->hasFocus());
    }

    void installingAgainReplacesTheKeyClass()
    {
        // The form has already given this field the same class. A second installation must not add
        // a second step, so one Enter still moves exactly one field on, to the reading.
        installEntryKeys(form->honorific, KeyClass::ReturnAware);
        focusAndWait(form->honorific);
        QTest::keyClick(form->honorific, Qt::Key_Return);
        QTRY_VERIFY(form->reading->hasFocus());
        installEntryKeys(form->reading, KeyClass::KeyDownNext);
        // Shift+Enter tells the two classes apart: ReturnAware would go back to the honorific
        // field, KeyDownNext goes on to the combo.
        QTest::keyClick(form->reading, Qt::Key_Return, Qt::ShiftModifier);
        QTRY_VERIFY(form->destination->hasFocus());
    }

    void memoEnterStartsANewLine()
    {
        focusAndWait(form->memo);
        QTest::keyClicks(form->memo, QStringLiteral("ab"));
        QTest::keyClick(form->memo, Qt::Key_Return);
        QTest::keyClicks(form->memo, QStringLiteral("c"));
        QCOMPARE(form->memo->toPlainText(), QStringLiteral("ab\nc"));
        QVERIFY(form->memo->hasFocus());
    }

    void caretGoesToTheEndOnEntry_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("Tab") << int(Qt::TabFocusReason);
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason);
        QTest::newRow("program") << int(Qt::OtherFocusReason);
    }

    // The caret is first put at 0, so finding it at 3, behind the last of the three characters,
    // shows that entry moved it. The selection is checked as well because QLineEdit selects its
    // whole text when Tab brings the focus.
    void caretGoesToTheEndOnEntry()
    {
        QFETCH(int, reason);
        form->notes->setText(QStringLiteral("覚書き"));
        form->notes->setCursorPosition(0);
        focusAndWait(form->notes, Qt::FocusReason(reason));
        QTRY_VERIFY(!form->notes->hasSelectedText() && form->notes->cursorPosition() == 3);
    }

    void photoNotesSelectEverythingOnEntry()
    {
        // Replaces what the form installed, this time asking for the text to be selected on entry.
        // The focus is then given by program, a reason for which QLineEdit does not select by
        // itself, so the selection has to come from this option.
        installEntryKeys(form->notes, KeyClass::ReturnAware, EntryText::SelectAll);
        form->notes->setText(QStringLiteral("覚書き"));
        focusAndWait(form->notes, Qt::OtherFocusReason);
        QTRY_COMPARE(form->notes->selectedText(), QStringLiteral("覚書き"));
    }

    void caretAtTheEndBeforeAKeyTypedAtOnce()
    {
        // Without the caret fix, Tab's select-all would make the key replace the text.
        form->notes->setText(QStringLiteral("ab"));
        // Deliberately does not wait between focus and key: the caret has to be at the end by the
        // time the key is handled. With the text still selected the result would be "c" and not
        // "abc".
        form->notes->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->notes, Qt::Key_C);
        QCOMPARE(form->notes->text(), QStringLiteral("abc"));
    }

    // Here the focus comes from the Enter handling of the honorific field and not from a direct
    // call. The caret left at 1 must still end at 3, behind ヤマダ.
    void caretAtTheEndAfterEnterFromTheFieldBefore()
    {
        form->reading->setText(QStringLiteral("ヤマダ"));
        form->reading->setCursorPosition(1);
        focusAndWait(form->honorific);
        QTest::keyClick(form->honorific, Qt::Key_Return);
        QTRY_VERIFY(form->reading->hasFocus());
        QTRY_VERIFY(!form->reading->hasSelectedText() && form->reading->cursorPosition() == 3);
    }

    // Entry by mouse is the exception to the caret rule. The caret starts at the end, 3, and a
    // click at the left edge must bring it to 0.
    void aClickPlacesTheCaretWhereItHits()
    {
        form->reading->setText(QStringLiteral("タロウ"));
        form->reading->setCursorPosition(3);
        QTest::mouseClick(form->reading, Qt::LeftButton, {}, QPoint(1, form->reading->height() / 2));
        QTRY_VERIFY(form->reading->hasFocus());
        // Gives a caret move put off to a later turn of the event loop time to happen, so that it
        // would be noticed in the next check.
        QTest::qWait(20);
        QCOMPARE(form->reading->cursorPosition(), 0);
    }

    // Entry by Tab would select the text in a plain QLineEdit. The name field keeps it unselected
    // with the caret behind its two characters, so typing adds to the name instead of replacing
    // it.
    void nameFieldDoesNotSelectOnEntry()
    {
        form->name->setText(QStringLiteral("山田"));
        focusAndWait(form->name, Qt::TabFocusReason);
        QVERIFY(!form->name->hasSelectedText());
        QCOMPARE(form->name->cursorPosition(), 2);
    }

    // Checks both ways text can arrive, as an input method commit and as plain key presses.
    // Hiragana and half-width katakana become full-width katakana, while the digit 1 is left as it
    // is.
    void katakanaFieldConvertsWhatArrives()
    {
        focusAndWait(form->reading);
        sendInputMethod(form->reading, {}, QStringLiteral("やまだ"));
        QCOMPARE(form->reading->text(), QStringLiteral("ヤマダ"));
        for (const QString &typed : {QStringLiteral("ﾀ"), QStringLiteral("ﾛ"), QStringLiteral("う"), QStringLiteral("1")}) {
            // Built by hand with key code 0, so that the field has only the text of the event to
            // go by.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
            QCoreApplication::sendEvent(form->reading, &key);
        }
        QCOMPARE(form->reading->text(), QStringLiteral("ヤマダタロウ1"));
    }

    void inputModesSwitchTheInputMethod()
    {
        QVERIFY(inputMethodEnabled(form->name));
        QVERIFY(inputMethodEnabled(form->honorific));
        QVERIFY(inputMethodEnabled(form->reading));
        QVERIFY(!inputMethodEnabled(form->zip));
        // QLineEdit enables the input method again itself when made writable.
        form->zip->setReadOnly(true);
        form->zip->setReadOnly(false);
        QVERIFY(!inputMethodEnabled(form->zip));
        QCOMPARE(inputModeOf(form->reading), InputMode::Katakana);
        QCOMPARE(inputModeOf(form->destination), InputMode::None);
        // A mode set later replaces the former one and switches the input method back on.
        setInputMode(form->zip, InputMode::Hiragana);
        QVERIFY(inputMethodEnabled(form->zip));
    }

    // Each recording gives one row; its file name serves as the row's tag and as the argument for
    // loading.
    void recordedInputFillsTheReadingField_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("readingField");
        for (const RecordedScenario &scenario : recordedScenarios())
            QTest::newRow(scenario.file) << QString::fromLatin1(scenario.file) << scenario.readingField;
    }

    // Plays a recorded session into the name field and compares both fields: the name with the
    // text noted at the last event, the reading with what the scenario expects. Taking the last
    // event requires a recording with at least one.
    void recordedInputFillsTheReadingField()
    {
        QFETCH(QString, file);
        QFETCH(QString, readingField);
        // textEdited stands for changes made by a user and is not emitted by setText. Receiving it
        // shows that a captured reading counts as typed input for whatever listens to the field.
        QSignalSpy edited(form->reading, &QLineEdit::textEdited);
        const std::vector<RecordedEvent> events = loadRecording(file);
        focusAndWait(form->name);
        replay(events);
        QCOMPARE(form->name->text(), events.back().textAfter);
        QCOMPARE(form->reading->text(), readingField);
        QCOMPARE(form->reading->cursorPosition(), readingField.size());
        // Without a reading the signal may not have come at all, and there would be no last entry
        // to look at.
        if (!readingField.isEmpty())
            QCOMPARE(edited.constLast().constFirst().toString(), readingField);
    }

    // With the caret at 0 the captured ヤマダ goes in front of タロウ and replaces nothing. The caret
    // then ends at 6, the end of the whole text, and not at 3 behind the inserted part.
    void readingGoesInAtTheCaretThenTheCaretToTheEnd()
    {
        form->reading->setText(QStringLiteral("タロウ"));
        form->reading->setCursorPosition(0);
        focusAndWait(form->name);
        replay(loadRecording(QStringLiteral("a_yamada_space_enter")));
        QCOMPARE(form->reading->text(), QStringLiteral("ヤマダタロウ"));
        QCOMPARE(form->reading->cursorPosition(), 6);
    }

    void readingFieldThatCannotBeEditedIsLeftAlone_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("disabled") << false;
    }

    // A reading field that is read-only or disabled gets neither text nor signal, while the name
    // itself is entered as usual. The state is set before typing begins, so nothing can have been
    // captured earlier.
    void readingFieldThatCannotBeEditedIsLeftAlone()
    {
        QFETCH(bool, readOnly);
        if (readOnly)
            form->reading->setReadOnly(true);
        else
            form->reading->setEnabled(false);
        QSignalSpy edited(form->reading, &QLineEdit::textEdited);
        focusAndWait(form->name);
        replay(loadRecording(QStringLiteral("a_yamada_space_enter")));
        QCOMPARE(form->name->text(), QStringLiteral("山田"));
        QCOMPARE(form->reading->text(), QString());
        QCOMPARE(edited.count(), 0);
    }

    void noReadingTargetNoCapture()
    {
        // A null target switches the capture off; the same recording that fills the field
        // elsewhere now leaves it empty.
        form->name->setReadingTarget(nullptr);
        focusAndWait(form->name);
        replay(loadRecording(QStringLiteral("a_yamada_space_enter")));
        QCOMPARE(form->reading->text(), QString());
    }
};

// Creates the application object the widgets need and runs the slots. The test class is declared
// in a source file, so its moc output has to be included at the end.
QTEST_MAIN(EntryAidsTest)
#include "entryaids_test.moc"
