/*
 * Drives the photo page of the address book window and checks the clipboard, the photo dataset and
 * what the view shows against one another. PhotoWindow opens the window on a private profile; a
 * test adds a person, then changes the photo through one of the view's actions or straight in the
 * dataset. Paste, cut and delete leave the dataset with an unposted change, so the test itself
 * must call post() or cancel() next. The clipboard is shared by the whole process, so tests set or
 * clear it before they rely on it.
 */
#include "tests/support/declaredsize.h"
#include "photos/jpegcodec.h"
#include "mainwin/photoview.h"
#include "tests/support/testenvironment.h"
#include "windowsession.h"

#include <QAction>
#include <QTabWidget>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

using store::Dataset;

namespace {

// Tests tell pictures apart by size, 40 × 30 against 16 × 8, because JPEG is lossy and may alter
// the colours.
QImage picture(QColor colour, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The window with one address on a private profile, showing the photo page.
struct PhotoWindow : TestProfile, WindowSession {
    // Bases are constructed in the order written, so the private profile is in place before
    // WindowSession opens the book.
    PhotoWindow()
    {
        show();
        find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(2);
    }
    Dataset &photos() { return dataModule->DBTableGazou(); }
    mainwin::PhotoView *view() { return find<mainwin::PhotoView>("cxDBImageGazou"); }
    // The action is looked up by its object name and used without a null check, so a misspelt name
    // crashes the test.
    void trigger(const char *action) { view()->findChild<QAction *>(QString::fromLatin1(action))->trigger(); }
    bool enabled(const char *action) { return view()->findChild<QAction *>(QString::fromLatin1(action))->isEnabled(); }
};

} // namespace

class PhotoViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pastedPictureIsStoredAsJpeg();
    void copyCutDeleteAndSave();
    void noPhotoWithoutAShownAddress();
    void aPictureTooLargeToShowSaysSo();
};

void PhotoViewTest::pastedPictureIsStoredAsJpeg()
{
    PhotoWindow w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
    QCOMPARE(w.view()->actions().size(), 5);
    QCOMPARE(w.view()->actions().at(0)->text(), QStringLiteral("切り取り(&T)"));
    QCOMPARE(w.view()->actions().at(4)->text(), QStringLiteral("名前を付けて保存(&A)..."));
    QGuiApplication::clipboard()->setImage(picture(Qt::red));
    QVERIFY(w.enabled("PhotoPaste"));
    // The address has no picture yet, so there is nothing to copy although the clipboard can be
    // pasted.
    QVERIFY(!w.enabled("PhotoCopy"));

    // On an address without photos, pasting begins a photo of that address.
    w.trigger("PhotoPaste");
    QCOMPARE(w.photos().state(), Dataset::State::Insert);
    QVERIFY(w.photos().post());
    QCOMPARE(w.photos().recordCount(), 1);
    const QByteArray stored = w.photos().blob(u"Gazou");
    // FF D8 is the marker that starts a JPEG stream. The clipboard held a plain image, so the
    // encoding happened on the way into the field.
    QVERIFY(stored.startsWith("\xFF\xD8"));
    QCOMPARE(QImage::fromData(stored, "JPEG").size(), QSize(40, 30));
    QCOMPARE(w.view()->image().size(), QSize(40, 30));
    // The new photo record is tied to its person: MasterCounter holds the Counter of the current
    // address.
    QCOMPARE(w.photos().integer(u"MasterCounter"), w.addresses().integer(u"Counter"));
}

void PhotoViewTest::copyCutDeleteAndSave()
{
    PhotoWindow w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
    QVERIFY(w.photos().append());
    w.photos().setBlob(u"Gazou", photos::encodeJpeg(picture(Qt::blue, {16, 8})));
    QVERIFY(w.photos().post());
    QVERIFY(w.enabled("PhotoCopy") && w.enabled("PhotoCut") && w.enabled("PhotoDelete") && w.enabled("PhotoSaveAs"));

    // Emptied first, so the 16 × 8 picture read back can only have come from the copy action.
    QGuiApplication::clipboard()->clear();
    w.trigger("PhotoCopy");
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(16, 8));

    // Save as writes the stored bytes; cancelling writes nothing.
    w.trigger("PhotoSaveAs");
    // No file answer is scripted yet, so this first dialog counts as cancelled; it still records
    // the folder it was opened on.
    QCOMPARE(w.prompter.saveDialogs.size(), 1);
    QCOMPARE(w.prompter.saveDialogs[0].first, w.dataModule->DocDir());
    w.prompter.saveFileAnswer = w.path(QStringLiteral("photo.jpg"));
    w.trigger("PhotoSaveAs");
    QFile saved(w.path(QStringLiteral("photo.jpg")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), w.photos().blob(u"Gazou"));

    // Cut copies, then empties the picture of the record being edited.
    QGuiApplication::clipboard()->clear();
    w.trigger("PhotoCut");
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(16, 8));
    QCOMPARE(w.photos().state(), Dataset::State::Edit);
    QVERIFY(w.photos().isNull(u"Gazou"));
    QVERIFY(w.view()->image().isNull());
    QVERIFY(!w.enabled("PhotoDelete"));
    // Dropping the edit brings the stored picture back, which the delete below needs to have
    // something to remove.
    w.photos().cancel();
    QVERIFY(!w.view()->image().isNull());

    w.trigger("PhotoDelete");
    // Like cut, delete only empties the field; post() stores that.
    QVERIFY(w.photos().isNull(u"Gazou"));
    QVERIFY(w.photos().post());
    QCOMPARE(w.photos().recordCount(), 1); // the record stays, without a picture
}

void PhotoViewTest::noPhotoWithoutAShownAddress()
{
    PhotoWindow w;
    QGuiApplication::clipboard()->setImage(picture(Qt::green));
    w.trigger("PhotoPaste");
    QCOMPARE(w.prompter.messages.texts(),
             QStringList({QStringLiteral("住所録に誰も登録されていませんので\n画像を追加できません。")}));
    // The refused paste must not leave a half-begun insert behind.
    QCOMPARE(w.photos().state(), Dataset::State::Browse);
}

// A stored picture whose header claims 20000 × 20000 is not decoded: the view
// says so instead, and the picture can still be saved elsewhere or deleted.
void PhotoViewTest::aPictureTooLargeToShowSaysSo()
{
    // Both formats are tried, each in a fresh window and profile.
    for (const QByteArray &claims : {declaredsize::jpegDeclaring(20000, 20000), declaredsize::pngDeclaring(20000, 20000)}) {
        PhotoWindow w;
        w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
        QVERIFY(w.photos().append());
        w.photos().setBlob(u"Gazou", claims);
        QVERIFY(w.photos().post());
        QVERIFY(w.view()->image().isNull());
        QCOMPARE(w.view()->text(), QStringLiteral("画像が大きすぎます"));
        // Copy and cut need a decoded image, while delete and save as can work on the stored bytes
        // alone.
        QVERIFY(!w.enabled("PhotoCopy") && !w.enabled("PhotoCut"));
        QVERIFY(w.enabled("PhotoDelete") && w.enabled("PhotoSaveAs"));

        // A picture that fits takes its place again.
        QVERIFY(w.photos().edit());
        // The view follows the field at once, before any post().
        w.photos().setBlob(u"Gazou", photos::encodeJpeg(picture(Qt::blue, {16, 8})));
        QCOMPARE(w.view()->image().size(), QSize(16, 8));
        QVERIFY(w.view()->text().isEmpty());
        w.photos().cancel();

        // After the cancel the oversized picture is the stored one again, so this deletes a
        // picture that was never shown.
        w.trigger("PhotoDelete");
        QVERIFY(w.photos().post());
        QVERIFY(w.photos().isNull(u"Gazou"));
        QVERIFY(w.view()->text().isEmpty());
    }
}

QTEST_MAIN(PhotoViewTest)
#include "photoview_test.moc"
