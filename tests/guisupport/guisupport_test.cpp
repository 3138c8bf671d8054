/*
 * Tests the shared widgets' helpers: override cursors, progress on a bar or in a dialog, and
 * message boxes. The box tests must answer a modal box from inside its own event loop, so
 * answerNextBox queues a click, runs the question and returns what the box showed. Override
 * cursors are state of the whole application, so each test lets its cursor objects go out of scope
 * before it ends. RecordingProgress stands in for a real display and writes down the notifications
 * it gets.
 */
#include "guisupport/messageboxes.h"
#include "guisupport/overridecursor.h"
#include "guisupport/progressbarprogress.h"
#include "guisupport/progressdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Qt gives a null pointer when no override cursor is set; the blank shape stands for that, so a
// test can compare both cases with one value.
Qt::CursorShape shownCursor()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor; // blank: none set
}

// What a box showed when it came up, and the button pressed on it.
struct ShownBox {
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    Qt::CursorShape cursor = Qt::BlankCursor;
};

// Answers the next modal box by pressing the button with this text.
ShownBox answerNextBox(const QString &press, const std::function<void()> &ask)
{
    ShownBox shown;
    // The timer fires once an event loop runs, which is the box's own loop inside ask. The
    // captured references are still good then, because ask has not returned.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a message box the result stays empty, and the caller's comparisons fail.
        if (!box)
            return;
        shown.title = box->windowTitle();
        shown.text = box->text();
        // Read while the box is up, since the cursor may be another one after it closes.
        shown.cursor = shownCursor();
        for (QAbstractButton *button : box->buttons())
            shown.buttons << button->text();
        if (box->defaultButton())
            shown.defaultButton = box->defaultButton()->text();
        for (QAbstractButton *button : box->buttons()) {
            // The text must match in full, with the mnemonic: はい(&Y), not はい. If no button
            // matches, nothing is pressed and the box stays open.
            if (button->text() == press)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    ask();
    return shown;
}

// Records when the total changes and every step.
class RecordingProgress : public store::Progress {
public:
    QStringList calls;

protected:
    void totalChanged() override { calls << QStringLiteral("total %1").arg(total()); }
    // The result tells the worker whether to go on: true for 1 and 2, false from 3.
    bool doneChanged() override
    {
        calls << QStringLiteral("done %1").arg(done());
        return done() < 3;
    }
};

} // namespace

// Qt Test runs the private slots as tests in the order declared, and calls the slot ending in
// _data to supply the rows of the one it is named after.
class GuiSupportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPauseTakesTheCursorAwayAndPutsItBack();
    void progressTellsATotalOnlyWhenItChanges();
    void aBarShowsANewStartAtOnce();
    void aProgressDialogStopsTheWorkOnCancel();
    void theSharedQuestionsAsk_data();
    void theSharedQuestionsAsk();
};

void GuiSupportTest::aPauseTakesTheCursorAwayAndPutsItBack()
{
    {
        const guisupport::OverrideCursor busy;
        QCOMPARE(shownCursor(), Qt::WaitCursor);
        {
            const guisupport::OverrideCursorPause pause;
            // The pause removes the busy cursor itself instead of laying another over it, so no
            // override is left to see.
            QCOMPARE(shownCursor(), Qt::BlankCursor);
        }
        QCOMPARE(shownCursor(), Qt::WaitCursor);
        {
            const guisupport::OverrideCursor normal(Qt::ArrowCursor);
            QCOMPARE(shownCursor(), Qt::ArrowCursor);
        }
        // The inner cursor's end uncovers the busy one again, so the two nest as a stack.
        QCOMPARE(shownCursor(), Qt::WaitCursor);
    }
    QCOMPARE(shownCursor(), Qt::BlankCursor);
    // With nothing shown, a pause leaves nothing behind.
    { const guisupport::OverrideCursorPause pause; }
    QCOMPARE(shownCursor(), Qt::BlankCursor);
}

void GuiSupportTest::progressTellsATotalOnlyWhenItChanges()
{
    RecordingProgress progress;
    QVERIFY(progress.step(1, 10));
    QVERIFY(progress.step(2, 10));
    QVERIFY(!progress.step(3, 12)); // the watcher asks to stop from 3 on
    // A step after the refusal is still counted and reported, and refused again: done goes from 3
    // to 4.
    QVERIFY(!progress.advance());
    // The total appears twice for three steps, as the second step repeats 10, and it comes before
    // the done count of its step.
    QCOMPARE(progress.calls, (QStringList{QStringLiteral("total 10"), QStringLiteral("done 1"), QStringLiteral("done 2"),
                                          QStringLiteral("total 12"), QStringLiteral("done 3"), QStringLiteral("done 4")}));
}

void GuiSupportTest::aBarShowsANewStartAtOnce()
{
    // One bar serves two runs in turn, so the second starts with the 50 left by the first.
    QProgressBar bar;
    {
        guisupport::ProgressBarProgress run(bar);
        run.setDone(0);
        run.setTotal(100);
        for (int i = 0; i < 50; ++i)
            run.advance();
    }
    QCOMPARE(bar.value(), 50); // shown when the run ended
    guisupport::ProgressBarProgress next(bar);
    next.setDone(0);
    // Checked while the run is still alive: going back to 0 must not wait for its end, or the old
    // 50 would stay in view.
    QCOMPARE(bar.value(), 0);
    // QProgressBar turns into a busy indicator when minimum and maximum are both 0, so a total of
    // 0 has to arrive as another maximum.
    next.setTotal(0);
    QCOMPARE(bar.maximum(), 1); // a bar, not a busy indicator
}

void GuiSupportTest::aProgressDialogStopsTheWorkOnCancel()
{
    QWidget window;
    guisupport::ProgressDialogLook look;
    look.title = QStringLiteral("印刷");
    look.text = QStringLiteral("印刷しています…");
    look.objectName = QStringLiteral("Progress");
    look.showAfterMs = 0;
    look.countInText = true;
    const std::unique_ptr<store::Progress> progress = guisupport::progressDialog(&window, look);
    QVERIFY(progress->step(1, 5));
    // The dialog is found by its object name among the window's children, as the caller holds it
    // only as a store::Progress.
    auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("Progress"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("印刷"));
    // With countInText the label shows the count in place of the text given above.
    QCOMPARE(dialog->labelText(), QStringLiteral("1 / 5"));
    QCOMPARE(dialog->maximum(), 5);
    // Stands for the user's click; the worker learns of it from the result of its next step.
    dialog->cancel();
    QVERIFY(!progress->step(2, 5));
}

void GuiSupportTest::theSharedQuestionsAsk_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("answer");
    const QString yes = QStringLiteral("はい(&Y)");
    const QString no = QStringLiteral("いいえ(&N)");
    const QString cancel = QStringLiteral("キャンセル");
    // Qt supplies this label itself, and it can vary with platform and translation, so it is read
    // from a real box.
    const QString ok = QMessageBox(QMessageBox::NoIcon, {}, {}, QMessageBox::Ok).button(QMessageBox::Ok)->text();
    QTest::newRow("warning") << "warning" << ok << "警告" << QStringList{ok} << "";
    QTest::newRow("information") << "information" << ok << "情報" << QStringList{ok} << "";
    // An error box is titled with the name given to MessageBoxes, the others with the kind of
    // message.
    QTest::newRow("error") << "error" << ok << "郵便番号データ更新" << QStringList{ok} << "";
    QTest::newRow("yesNo yes") << "yesNo" << yes << "確認" << QStringList{yes, no} << "true";
    QTest::newRow("yesNo no") << "yesNo" << no << "確認" << QStringList{yes, no} << "false";
    QTest::newRow("okCancel ok") << "okCancel" << ok << "確認" << QStringList{ok, cancel} << "true";
    QTest::newRow("okCancel cancel") << "okCancel" << cancel << "確認" << QStringList{ok, cancel} << "false";
    QTest::newRow("yesNoCancel no") << "yesNoCancel" << no << "確認" << QStringList{yes, no, cancel} << "No";
    QTest::newRow("yesNoCancel cancel") << "yesNoCancel" << cancel << "確認" << QStringList{yes, no, cancel}
                                        << "Cancel";
}

// The boxes of the questions both programs ask: title, buttons, the first
// given the default, the normal cursor over a busy one, and the answer.
void GuiSupportTest::theSharedQuestionsAsk()
{
    QFETCH(QString, question);
    QFETCH(QString, press);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);
    QFETCH(QString, answer);
    guisupport::MessageBoxes boxes(QStringLiteral("郵便番号データ更新"));
    QWidget window;
    boxes.setParentWindow(&window);
    // Set before the question, so the test can see the box replace it with the arrow and give it
    // back afterwards.
    const guisupport::OverrideCursor busy;
    // Stays empty for the boxes that only tell something, which matches the empty answer in their
    // rows.
    QString answered;
    const ShownBox shown = answerNextBox(press, [&] {
        if (question == QLatin1String("warning"))
            boxes.warning(QStringLiteral("本文。"));
        else if (question == QLatin1String("information"))
            boxes.information(QStringLiteral("本文。"));
        else if (question == QLatin1String("error"))
            boxes.error(QStringLiteral("本文。"));
        else if (question == QLatin1String("yesNo"))
            answered = boxes.confirmYesNo(QStringLiteral("本文。")) ? QStringLiteral("true") : QStringLiteral("false");
        else if (question == QLatin1String("okCancel"))
            answered = boxes.confirmOkCancel(QStringLiteral("本文。")) ? QStringLiteral("true") : QStringLiteral("false");
        else {
            const store::Prompter::Answer a = boxes.confirmYesNoCancel(QStringLiteral("本文。"));
            answered = a == store::Prompter::Answer::Yes  ? QStringLiteral("Yes")
                       : a == store::Prompter::Answer::No ? QStringLiteral("No")
                                                          : QStringLiteral("Cancel");
        }
    });
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, QStringLiteral("本文。"));
    // Must come before the sort below, which changes which button is first.
    QCOMPARE(shown.defaultButton, buttons.first());
    QStringList shownButtons = shown.buttons;
    // Both lists are sorted because only the set of buttons is tested, not their order in the box.
    shownButtons.sort();
    buttons.sort();
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(shown.cursor, Qt::ArrowCursor);
    QCOMPARE(answered, answer);
    QCOMPARE(shownCursor(), Qt::WaitCursor);
}

// Supplies a main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(GuiSupportTest)
#include "guisupport_test.moc"
