// The list the program asks from when one postal code or one address has
// several answers, driven by real keys and clicks.
#include "mainwin/messageboxprompter.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

const QString kTitle = QStringLiteral("住所の選択");
const QString kText = QStringLiteral("この郵便番号には複数の地域があります。\n入力する住所を選んでください。");
// Three lines give the first, the middle and the last row their own index, 0, 1 and 2, so a wrong
// pick shows up as a different number.
const QStringList kItems = {QStringLiteral("北海道札幌市厚別区"), QStringLiteral("北海道札幌市清田区"),
                            QStringLiteral("北海道札幌市南区")};

// Shows the list through the real prompter and acts on it once it is up.
std::optional<qsizetype> choose(const std::function<void(QDialog *)> &act)
{
    mainwin::MessageBoxPrompter prompter;
    // The timer has to be set before chooseFromList, because that call blocks until the list
    // closes. The lambda runs inside the list's own event loop, while act and the prompter are
    // still alive.
    QTimer::singleShot(0, [&act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Keys need a focused widget, so act waits for the window to become active. If that times
        // out, act is skipped and the check below closes the list.
        if (QTest::qWaitForWindowActive(dialog))
            act(dialog);
        // A test that left it open fails instead of waiting for a person.
        if (dialog->isVisible()) {
            // qFail records the failure but does not leave the lambda, so done() still runs and
            // lets chooseFromList return. This also covers a check that fails inside act, which
            // skips the key that would have closed the list.
            QTest::qFail("the list is still open", __FILE__, __LINE__);
            dialog->done(QDialog::Rejected);
        }
    });
    return prompter.chooseFromList(kTitle, kText, kItems);
}

QListWidget *listOf(QDialog *dialog)
{
    return dialog->findChild<QListWidget *>(QStringLiteral("ListBoxSentaku"));
}

} // namespace

class ChoiceListDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheLinesInOrderWithTheFirstHighlighted();
    void keysChoose_data();
    void keysChoose();
    void doubleClickTakesTheLine();
    void buttonsTakeOrDecline();
};

void ChoiceListDialogTest::showsTheLinesInOrderWithTheFirstHighlighted()
{
    // The answer is ignored here, as only the look of the open list matters. A failing check
    // returns from this lambda alone, before Escape is sent.
    choose([](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("FormSentaku"));
        QCOMPARE(dialog->windowTitle(), kTitle);
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("LabelSentaku"));
        QVERIFY(label);
        QCOMPARE(label->text(), kText);
        QListWidget *list = listOf(dialog);
        QCOMPARE(label->buddy(), list);
        QCOMPARE(list->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(list->item(i)->text(), kItems[i]);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("BitBtnCancel"))->text(), QStringLiteral("キャンセル"));
        QTest::keyClick(list, Qt::Key_Escape);
    });
}

void ChoiceListDialogTest::keysChoose_data()
{
    // Each row holds the keys to press in order and the index expected back. The key that closes
    // the list has to come last, since later ones would have no list to go to.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<qsizetype>("chosen"); // -1: none
    QTest::newRow("enter takes the first") << QList<int>{Qt::Key_Return} << qsizetype(0);
    // The highlight starts on row 0, so two steps down reach row 2.
    QTest::newRow("down down enter") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << qsizetype(2);
    QTest::newRow("keypad enter") << QList<int>{Qt::Key_Down, Qt::Key_Enter} << qsizetype(1);
    QTest::newRow("end enter") << QList<int>{Qt::Key_End, Qt::Key_Return} << qsizetype(2);
    // Row 1 is highlighted when Escape arrives, yet no answer is expected: moving the highlight
    // alone chooses nothing.
    QTest::newRow("escape") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << qsizetype(-1);
}

void ChoiceListDialogTest::keysChoose()
{
    QFETCH(QList<int>, keys);
    QFETCH(qsizetype, chosen);
    const std::optional<qsizetype> answer = choose([&keys](QDialog *) {
        // The focus widget is looked up again for each key, so a key goes wherever the one before
        // it left the focus.
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    // Index 0 is a real answer, so a declined list is mapped to -1 to keep the two apart.
    QCOMPARE(answer.value_or(-1), chosen);
}

void ChoiceListDialogTest::doubleClickTakesTheLine()
{
    const std::optional<qsizetype> answer = choose([](QDialog *dialog) {
        QListWidget *list = listOf(dialog);
        // visualItemRect gives viewport coordinates, which is why the clicks below go to the
        // viewport and not to the list itself. Row 1 is used because row 0 is highlighted from the
        // start and would not prove that the click picked the line.
        const QPoint centre = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    });
    QCOMPARE(answer.value_or(-1), qsizetype(1));
}

void ChoiceListDialogTest::buttonsTakeOrDecline()
{
    std::optional<qsizetype> answer = choose([](QDialog *dialog) {
        // Moving to row 1 first shows that the button takes the highlighted line and not just the
        // first one.
        QTest::keyClick(listOf(dialog), Qt::Key_Down);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtnOK")), Qt::LeftButton);
    });
    QCOMPARE(answer.value_or(-1), qsizetype(1));
    // The same variable is reused, so it holds 1 until this second list is declined and empties
    // it.
    answer = choose([](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtnCancel")), Qt::LeftButton);
    });
    QVERIFY(!answer);
}

QTEST_MAIN(ChoiceListDialogTest)
#include "choicelistdialog_test.moc"
