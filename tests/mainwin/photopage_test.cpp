#include "photoview.h"
#include "testenvironment.h"
#include "windowsession.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using store::Dataset;

namespace {

QString sharedPhoto(const char *name)
{
    return QStringLiteral(HARUNIRE_SHARED_DATA "/photos/") + QString::fromLatin1(name);
}

// The window on a private profile with one address, showing the photo page.
struct PhotoWindow : TestProfile, WindowSession {
    PhotoWindow()
    {
        show();
        find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(2);
        addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
    }
    Dataset &photos() { return dataModule->DBTableGazou(); }
    QSize shown() { return find<mainwin::PhotoView>("cxDBImageGazou")->image().size(); }
};

} // namespace

// The photo page's buttons, clicked in the running window: a camera photo is
// loaded through the open dialog and the size dialog, stored upright with its
// date, and turned.
class PhotoPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadAndTurnAPhoto();
    void cancelledSizeDialogLeavesNoPhoto();
};

void PhotoPageTest::loadAndTurnAPhoto()
{
    PhotoWindow w;
    for (const char *name : {"BtnLoadImageFile", "cxButtonRotate90", "cxButtonRotate270"})
        QVERIFY(w.find<QPushButton>(name)->isEnabled());
    QCOMPARE(w.gazouSize->parentWidget(), w.form.get());

    w.prompter.pictureAnswer = sharedPhoto("phone-samsung-galaxys-II-orient6.jpg");
    w.answerSizeDialog = [](photos::TFormGazouSize &dialog) {
        QTest::mouseClick(dialog.findChild<QAbstractButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    };
    w.click("BtnLoadImageFile");
    QCOMPARE(w.prompter.pictureDialogs, QStringList{QString()});
    QCOMPARE(w.sizeDialogShown, 1);
    QCOMPARE(w.photos().state(), Dataset::State::Insert);
    QCOMPARE(w.photos().date(u"Satueibi"), QDate(2011, 4, 2));
    QCOMPARE(w.shown(), QSize(480, 640)); // stood upright
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(w.photos().post());
    QCOMPARE(w.find<QLabel>("LabelMaisu")->text(), QStringLiteral("枚数：1"));

    w.click("cxButtonRotate90");
    QCOMPARE(w.photos().state(), Dataset::State::Edit);
    QCOMPARE(w.shown(), QSize(640, 480));
    w.click("cxButtonRotate270");
    QCOMPARE(w.shown(), QSize(480, 640));
    QVERIFY(w.prompter.messages.messages.isEmpty());
}

void PhotoPageTest::cancelledSizeDialogLeavesNoPhoto()
{
    PhotoWindow w;
    w.prompter.pictureAnswer = sharedPhoto("orient-1.jpg");
    w.click("BtnLoadImageFile"); // the session answers the size dialog with Cancel
    QCOMPARE(w.sizeDialogShown, 1);
    QCOMPARE(w.photos().state(), Dataset::State::Browse);
    QCOMPARE(w.photos().recordCount(), 0);
    QVERIFY(w.shown().isEmpty());

    // The next open dialog starts beside the file chosen last.
    w.prompter.pictureAnswer.clear();
    w.click("BtnLoadImageFile");
    QCOMPARE(w.prompter.pictureDialogs.last(), sharedPhoto("orient-1.jpg"));
    QCOMPARE(w.sizeDialogShown, 1);
}

QTEST_MAIN(PhotoPageTest)
#include "photopage_test.moc"
