#include "mainwin/photoview.h"
#include "mainwin/picturedialogfolder.h"
#include "tests/support/testenvironment.h"
#include "windowsession.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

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
    void theCountIsShownAfterARestart();
    void thePictureDialogOpensInAFolderThatExists();
};

void PhotoPageTest::loadAndTurnAPhoto()
{
    PhotoWindow w;
    for (const char *name : {"BtnLoadImageFile", "cxButtonRotate90", "cxButtonRotate270"})
        QVERIFY(w.find<QPushButton>(name)->isEnabled());
    QCOMPARE(w.gazouSize->parentWidget(), w.form);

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

// The count of the first address's photos is there at once after a restart,
// before any other address is chosen.
void PhotoPageTest::theCountIsShownAfterARestart()
{
    TestProfile profile;
    std::optional<WindowSession> session;
    session.emplace();
    session->show();
    QCOMPARE(session->find<QLabel>("LabelMaisu")->text(), QStringLiteral("枚数："));
    session->addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
    store::Dataset &photos = session->dataModule->DBTableGazou();
    for (int i = 0; i < 2; ++i) {
        QVERIFY(photos.append());
        photos.setText(u"Oboegaki", QStringLiteral("写真%1").arg(i));
        QVERIFY(photos.post());
    }
    QCOMPARE(session->find<QLabel>("LabelMaisu")->text(), QStringLiteral("枚数：2"));

    session.reset();
    session.emplace();
    session->show();
    session->find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(2);
    QCOMPARE(session->find<QLabel>("LabelMaisu")->text(), QStringLiteral("枚数：2"));

    // An address without photos counts none.
    session->addPerson(QStringLiteral("阿部"), QStringLiteral("アベ"));
    QCOMPARE(session->find<QLabel>("LabelMaisu")->text(), QStringLiteral("枚数：0"));
}

// In a home without a Pictures folder the dialog opens in the home folder,
// never in a folder that is not there (it would type that name into the name
// box); beside the file chosen last while its folder is there.
void PhotoPageTest::thePictureDialogOpensInAFolderThatExists()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Put back however the test ends: a failed check returns early.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    const QString pictures = home.filePath(QStringLiteral("Pictures"));
    const QString trip = home.filePath(QStringLiteral("trip"));

    QCOMPARE(mainwin::pictureDialogFolder(QString()), home.path());
    QCOMPARE(mainwin::pictureDialogFolder(trip + QStringLiteral("/a.jpg")), home.path());
    QVERIFY(QDir().mkpath(pictures));
    QVERIFY(QDir().mkpath(trip));
    QCOMPARE(mainwin::pictureDialogFolder(QString()), pictures);
    QCOMPARE(mainwin::pictureDialogFolder(trip + QStringLiteral("/a.jpg")), trip);
    QVERIFY(QDir(trip).removeRecursively());
    QCOMPARE(mainwin::pictureDialogFolder(trip + QStringLiteral("/a.jpg")), pictures);
}

QTEST_MAIN(PhotoPageTest)
#include "photopage_test.moc"
