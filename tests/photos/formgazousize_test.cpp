/*
 * Drives the image-size dialog with simulated clicks and keys, and checks both its controls and
 * what it leaves in the settings. Each test sets up a TestProfile first, then a Dialog, which
 * finds controls by object name and shows the form. Settings are the state shared between
 * showings: tests write them before the form opens or read them after a button closes it. The
 * rules pinned down are that the width is stored on OK and Cancel alike, while the radio choice is
 * never stored.
 */
#include "store/appsettings.h"
#include "photos/formgazousize.h"
#include "tests/support/testenvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using photos::SizeChoice;
using photos::TFormGazouSize;

namespace {

const QString kSection = QStringLiteral("GazouSize");

void writeSetting(const char *name, const QString &value)
{
    store::AppSettings().writeString(kSection, QString::fromLatin1(name), value);
}

// The fallback text tells a key that was never written from one stored as an empty string, which
// comes back empty.
QString setting(const char *name)
{
    return store::AppSettings().readString(kSection, QString::fromLatin1(name), QStringLiteral("(missing)"));
}

// The dialog as an import shows it, driven by a person's clicks and keys.
struct Dialog {
    TFormGazouSize form;

    template <typename T = QWidget>
    T *find(const char *name)
    {
        auto *found = form.findChild<T *>(QString::fromLatin1(name));
        // Null means a wrong object name or a control of another type. Stopping the run here lets
        // callers use the pointer unchecked.
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void open()
    {
        // show() returns at once, unlike exec(), so the test can go on to send events and read
        // result() after the form closes.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QSpinBox *width() { return find<QSpinBox>("SpinEditDestWidth"); }
    // Replaces the field's text by typing, as a user would, rather than calling setValue(). An
    // empty string types nothing and leaves the old text selected.
    void typeWidth(const QString &digits)
    {
        QLineEdit *edit = width()->findChild<QLineEdit *>();
        width()->setFocus();
        // Selecting everything first makes the digits replace the old number; otherwise 800 would
        // be added to the 1024 already there.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, digits);
    }
    void click(const char *name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
};

} // namespace

class FormGazouSizeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void looksAsDesigned();
    void cancelStillWritesTheWidth();
    void choiceIsNotRemembered();
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row, so the two must be renamed together.
    void settingsThatAreMissingOrNotNumbers_data();
    void settingsThatAreMissingOrNotNumbers();
    void enterConfirmsEscapeCancelsAndAnEmptyWidthBecomesOne();
};

void FormGazouSizeTest::looksAsDesigned()
{
    // Declared before the dialog and therefore destroyed after it. Checks for 1024 or "(missing)"
    // hold only if no earlier test's settings show through.
    TestProfile profile;
    Dialog d;
    QCOMPARE(d.form.objectName(), QStringLiteral("FormGazouSize"));
    QCOMPARE(d.form.windowTitle(), QStringLiteral("画像の保存時のサイズ"));
    QVERIFY(d.form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(d.form.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(d.form.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(d.form.font().family(), QStringLiteral("Meiryo UI"));
    QCOMPARE(d.form.font().pixelSize(), 15);
    QCOMPARE(d.form.palette().color(QPalette::Window), d.form.palette().color(QPalette::ToolTipBase));
    QCOMPARE(d.find<QRadioButton>("RadioButtonResize")->text(), QStringLiteral("画像読み込み時、指定サイズで保存する"));
    QCOMPARE(d.find<QRadioButton>("RadioButtonOriginalSize")->text(),
             QStringLiteral("画像は読み込んだファイルの元の大きさで保存する"));
    QCOMPARE(d.find<QLabel>("LabelOriginalWidth")->text(), QStringLiteral("幅：0000 ピクセル"));
    QCOMPARE(d.find<QLabel>("LabelOriginalHeight")->text(), QStringLiteral("高さ：0000 ピクセル"));
    QCOMPARE(d.find<QPushButton>("BitBtn1")->text(), QStringLiteral("OK"));
    QVERIFY(d.find<QPushButton>("BitBtn1")->isDefault());
    QCOMPARE(d.find<QPushButton>("BitBtn2")->text(), QStringLiteral("キャンセル"));
    QCOMPARE(d.width()->minimum(), 1);
    QVERIFY(d.width()->alignment() & Qt::AlignRight);

    d.form.setOriginalSize({4928, 3264});
    QCOMPARE(d.find<QLabel>("LabelOriginalWidth")->text(), QStringLiteral("幅：4928 ピクセル"));
    QCOMPARE(d.find<QLabel>("LabelOriginalHeight")->text(), QStringLiteral("高さ：3264 ピクセル"));

    d.open();
    QCOMPARE(d.form.height(), 189);
    // Only a lower bound, unlike the height, since the captions checked below may need more room
    // in another font.
    QVERIFY(d.form.width() >= 345);
    for (const char *choice : {"RadioButtonResize", "RadioButtonOriginalSize"}) {
        const QWidget *radio = d.find(choice);
        QVERIFY2(radio->width() >= radio->sizeHint().width(), choice); // the caption is not cut
    }
    // Tab goes: the resize choice, the width, the original-size choice, OK, Cancel.
    QCOMPARE(QApplication::focusWidget(), d.find("RadioButtonResize"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.width());
    // Clicking moves the focus to this radio button, so the next Tab starts from it and must land
    // on OK.
    d.click("RadioButtonOriginalSize");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.find("BitBtn1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.find("BitBtn2"));
    // The width field is named for screen readers by its label.
    bool named = false;
    for (const QLabel *label : d.form.findChildren<QLabel *>())
        named = named || (label->buddy() == d.width() && label->text() == QStringLiteral("幅："));
    QVERIFY(named);
}

void FormGazouSizeTest::cancelStillWritesTheWidth()
{
    TestProfile profile;
    {
        Dialog d;
        d.open();
        QCOMPARE(d.width()->value(), 1024);
        d.typeWidth(QStringLiteral("800"));
        // Cancel rejects the dialog, yet 800 must already be in the settings when the click
        // returns.
        d.click("BitBtn2");
        QCOMPARE(d.form.result(), int(QDialog::Rejected));
        QVERIFY(!d.form.isVisible());
        QCOMPARE(setting("destWidth"), QStringLiteral("800"));
        d.open(); // the same dialog, shown again in this run
        QCOMPARE(d.width()->value(), 800);
        d.click("BitBtn1");
    }
    // A new object after the first one is gone, so 800 can only come from the settings and not
    // from a spin box that kept its value.
    Dialog nextRun;
    nextRun.open();
    QCOMPARE(nextRun.width()->value(), 800);
    QCOMPARE(setting("SiteiSize"), QStringLiteral("(missing)"));
}

// The choice stays readable after OK, until the next showing sets it back to resize.
void FormGazouSizeTest::choiceIsNotRemembered()
{
    TestProfile profile;
    Dialog d;
    d.open();
    d.click("RadioButtonOriginalSize");
    QCOMPARE(d.form.choice(), SizeChoice::OriginalSize);
    d.click("BitBtn1");
    QCOMPARE(d.form.result(), int(QDialog::Accepted));
    QCOMPARE(d.form.choice(), SizeChoice::OriginalSize); // what the import reads after OK
    d.open();
    QVERIFY(d.find<QRadioButton>("RadioButtonResize")->isChecked());
    QCOMPARE(d.form.choice(), SizeChoice::Resize);
    d.click("BitBtn1");
    QCOMPARE(setting("SiteiSize"), QStringLiteral("(missing)"));
}

// The first two columns are raw stored texts, the last two what the dialog should show. Text that
// is no number falls back to 1024 and resize, whereas "0" is a number and is raised to the minimum
// of 1 instead.
void FormGazouSizeTest::settingsThatAreMissingOrNotNumbers_data()
{
    QTest::addColumn<QString>("destWidth");
    QTest::addColumn<QString>("siteiSize");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("resizeTicked");
    QTest::newRow("640, original size") << "640" << "0" << 640 << false;
    QTest::newRow("not numbers") << "abc" << "x" << 1024 << true;
    QTest::newRow("empty") << "" << "" << 1024 << true;
    QTest::newRow("any non-zero ticks resize") << "2000" << "7" << 2000 << true;
    QTest::newRow("below the lowest width") << "0" << "1" << 1 << true;
}

void FormGazouSizeTest::settingsThatAreMissingOrNotNumbers()
{
    QFETCH(QString, destWidth);
    QFETCH(QString, siteiSize);
    TestProfile profile;
    writeSetting("destWidth", destWidth);
    writeSetting("SiteiSize", siteiSize);
    Dialog d;
    d.open();
    // QTEST compares with the current row's value in the named column.
    QTEST(d.width()->value(), "width");
    QTEST(d.find<QRadioButton>("RadioButtonResize")->isChecked(), "resizeTicked");
    QCOMPARE(d.find<QRadioButton>("RadioButtonOriginalSize")->isChecked(), !d.find<QRadioButton>("RadioButtonResize")->isChecked());
    d.click("BitBtn2");
    // Cancel stores the width, but this key must keep its exact text: "7" stays "7" and is not
    // tidied to "1".
    QCOMPARE(setting("SiteiSize"), siteiSize); // never written
}

void FormGazouSizeTest::enterConfirmsEscapeCancelsAndAnEmptyWidthBecomesOne()
{
    TestProfile profile;
    Dialog d;
    d.open();
    d.typeWidth(QStringLiteral("1280"));
    // The key goes to the width field, which typeWidth() left focused, so this shows that Enter
    // there reaches the default button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(d.form.result(), int(QDialog::Accepted));
    QCOMPARE(setting("destWidth"), QStringLiteral("1280"));

    d.open();
    d.typeWidth(QStringLiteral("640"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(d.form.result(), int(QDialog::Rejected));
    QCOMPARE(setting("destWidth"), QStringLiteral("640"));

    d.open();
    d.typeWidth(QString());
    // typeWidth() with no digits only selected the text; Backspace is what empties the field.
    QTest::keyClick(d.width()->findChild<QLineEdit *>(), Qt::Key_Backspace);
    // Leaving the field ends the edit, and only then is the empty text replaced by a valid number.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(d.width()->value(), 1);
    // 0 can be typed although it is under the minimum, so it too is checked after the focus has
    // moved on.
    d.typeWidth(QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(d.width()->value(), 1);
    d.click("BitBtn1");
    QCOMPARE(setting("destWidth"), QStringLiteral("1"));
}

// Supplies main() with the application object that widgets need. The moc file is included below it
// because a Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(FormGazouSizeTest)
#include "formgazousize_test.moc"
