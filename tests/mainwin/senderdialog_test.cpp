// 「差出人の設定」 shown through the real prompter and worked with real keys.
#include "mainwin/messageboxprompter.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

// The zero-delay timer is set before the modal call, so it fires inside the dialog's own event
// loop, and act works the dialog while editSender is still waiting. The return value is therefore
// known only after act has closed the dialog; it is empty when the user cancels.
std::optional<store::Sender> edit(const store::Sender &current, const std::function<void(QDialog *)> &act)
{
    mainwin::MessageBoxPrompter prompter;
    QTimer::singleShot(0, [&act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // When the window never becomes active, act is skipped. The dialog then is still visible,
        // so the check below reports the failure.
        if (QTest::qWaitForWindowActive(dialog))
            act(dialog);
        // A test that left it open fails instead of waiting for a person.
        if (dialog->isVisible()) {
            // A failed QVERIFY or QCOMPARE inside act only returns from act, which also ends here
            // with the dialog open. qFail records the failure but closes nothing; done then ends
            // the modal loop so that editSender can return.
            QTest::qFail("the dialog is still open", __FILE__, __LINE__);
            dialog->done(QDialog::Rejected);
        }
    });
    return prompter.editSender(current);
}

// Japanese text arrives from the input method as a committed string.
void commit(QWidget *target, const QString &text)
{
    // Only the commit string is set, with no preedit text. sendEvent delivers it at once, so the
    // text is in the widget when this returns.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(target, &typed);
}

// Searches all descendants and matches both the type and the object name; the result is null when
// either differs.
template <typename T>
T *field(QDialog *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

// address2 stays unset. The name holds a full-width space, which has to come through the dialog
// unchanged.
store::Sender stored()
{
    store::Sender sender;
    sender.name = QStringLiteral("山田　太郎");
    sender.jointNames = QStringLiteral("花子");
    sender.postalCode = QStringLiteral("100-8994");
    sender.address1 = QStringLiteral("東京都千代田区霞が関1-2-3");
    sender.phone = QStringLiteral("03-1234-5678");
    return sender;
}

} // namespace

class SenderDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheStoredSenderWithNamedLabelledFields();
    void keysFillEveryFieldAndOkGivesTheSender();
    void aPostalCodeOfOtherThanSevenDigitsKeepsTheDialogOpen();
    void escapeAndCancelKeepNothing();
};

void SenderDialogTest::showsTheStoredSenderWithNamedLabelledFields()
{
    // The returned sender is ignored: the checks run while the dialog is up, and Escape at the end
    // closes it.
    edit(stored(), [](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("差出人の設定"));
        QCOMPARE(field<QLineEdit>(dialog, "EditSenderName")->text(), QStringLiteral("山田　太郎"));
        QCOMPARE(field<QPlainTextEdit>(dialog, "MemoSenderJointNames")->toPlainText(), QStringLiteral("花子"));
        QCOMPARE(field<QLineEdit>(dialog, "EditSenderPostalCode")->text(), QStringLiteral("100-8994"));
        QVERIFY(field<QLineEdit>(dialog, "EditSenderName")->hasFocus());
        // Each field named for screen readers, each label its buddy.
        const QStringList names = {QStringLiteral("氏名"), QStringLiteral("連名"), QStringLiteral("郵便番号"),
                                   QStringLiteral("住所１"), QStringLiteral("住所２"), QStringLiteral("電話")};
        // The lists are sorted because findChildren follows the widget tree, not the order of
        // names. Comparing whole lists also catches duplicates: a second widget named 電話 would
        // make seven entries against six. Labels without a buddy are left out.
        QStringList named, buddied;
        for (QWidget *w : dialog->findChildren<QWidget *>()) {
            if (names.contains(w->accessibleName()))
                named << w->accessibleName();
        }
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->buddy())
                buddied << label->buddy()->accessibleName();
        }
        named.sort();
        buddied.sort();
        QStringList expected = names;
        expected.sort();
        QCOMPARE(named, expected);
        QCOMPARE(buddied, expected);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

void SenderDialogTest::keysFillEveryFieldAndOkGivesTheSender()
{
    // Fields are reached by focus and Tab alone, so this also checks the tab order from the name
    // down to the phone.
    const std::optional<store::Sender> sender = edit(store::Sender(), [](QDialog *) {
        QWidget *focus = QApplication::focusWidget();
        // A plain space goes before and after the name. The result expected below has neither, but
        // keeps the full-width space in the middle.
        QTest::keyClick(focus, Qt::Key_Space);
        commit(focus, QStringLiteral("鈴木　一"));
        QTest::keyClick(focus, Qt::Key_Space);
        QTest::keyClick(focus, Qt::Key_Tab);
        // Joint names one a line: Return in the list starts the next one.
        focus = QApplication::focusWidget();
        QCOMPARE(focus->objectName(), QStringLiteral("MemoSenderJointNames"));
        commit(focus, QStringLiteral("美智子"));
        // Two Returns leave an empty line between the names, yet the result expected is 美智子 and 健
        // joined by a single line break.
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Return);
        commit(focus, QStringLiteral("健"));
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        QCOMPARE(focus->objectName(), QStringLiteral("EditSenderPostalCode"));
        // Seven full-width digits without a hyphen; the sender is expected to hold 060-0001 in
        // half-width form.
        commit(focus, QStringLiteral("０６００００１"));
        // The two address fields are not checked by object name here; a wrong tab order shows up
        // in the address comparisons at the end.
        for (const QString &text : {QStringLiteral("北海道札幌市中央区北一条西2-1"), QStringLiteral("コーポ201")}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            commit(QApplication::focusWidget(), text);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("011-123-4567"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("EditSenderPhone"));
        // In a single-line field Return presses OK, unlike in the joint names list above, and
        // closes the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QVERIFY(sender);
    QCOMPARE(sender->name, QStringLiteral("鈴木　一"));
    QCOMPARE(sender->jointNames, QStringLiteral("美智子\n健"));
    QCOMPARE(sender->postalCode, QStringLiteral("060-0001"));
    QCOMPARE(sender->address1, QStringLiteral("北海道札幌市中央区北一条西2-1"));
    QCOMPARE(sender->address2, QStringLiteral("コーポ201"));
    QCOMPARE(sender->phone, QStringLiteral("011-123-4567"));
}

void SenderDialogTest::aPostalCodeOfOtherThanSevenDigitsKeepsTheDialogOpen()
{
    const std::optional<store::Sender> sender = edit(stored(), [](QDialog *dialog) {
        auto *postal = field<QLineEdit>(dialog, "EditSenderPostalCode");
        postal->setFocus();
        // Selecting the stored 100-8994 makes the typed digits replace it, leaving five digits
        // instead of seven.
        postal->selectAll();
        QTest::keyClicks(postal, QStringLiteral("12345"));
        QTest::mouseClick(field<QPushButton>(dialog, "BitBtnOK"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        auto *problem = field<QLabel>(dialog, "LabelSenderProblem");
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(), QStringLiteral("郵便番号は７桁の数字で入力してください。"));
        QVERIFY(postal->hasFocus());
        // Typed over with seven digits, OK takes it.
        QTest::keyClicks(postal, QStringLiteral("1234567"));
        QTest::mouseClick(field<QPushButton>(dialog, "BitBtnOK"), Qt::LeftButton);
    });
    QVERIFY(sender);
    QCOMPARE(sender->postalCode, QStringLiteral("123-4567"));
    // Correcting the postal code must not lose the fields that were left alone.
    QCOMPARE(sender->name, QStringLiteral("山田　太郎"));
}

void SenderDialogTest::escapeAndCancelKeepNothing()
{
    // The name is changed before Escape, so an empty result shows that the edit was dropped and
    // not handed back.
    QVERIFY(!edit(stored(), [](QDialog *dialog) {
        commit(QApplication::focusWidget(), QStringLiteral("変更"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    QVERIFY(!edit(stored(), [](QDialog *dialog) {
        auto *cancel = field<QPushButton>(dialog, "BitBtnCancel");
        QCOMPARE(cancel->text(), QStringLiteral("キャンセル"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    }));
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SenderDialogTest)
#include "senderdialog_test.moc"
