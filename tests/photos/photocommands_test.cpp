/*
 * Exercises loading a photo into the address book's photo table and turning a stored one, from the
 * choice of a file to the bytes in the Gazou field. Each test builds a PhotoBench, which plays the
 * user: a callback returns the file name, a runner clicks through the size dialog, and a scripted
 * prompter gives the answers and keeps the messages. A photo needs an address, so addPerson()
 * comes before load() except where the refusal itself is tested. A finished load leaves its record
 * in Insert state, and the test then posts or cancels it.
 */
#include "photos/areascale.h"
#include "tests/support/declaredsize.h"
#include "store/dtmjushoroku.h"
#include "photos/exifblock.h"
#include "photos/formgazousize.h"
#include "photos/importplan.h"
#include "photos/jpegcodec.h"
#include "photos/photocommands.h"
#include "photofixtures.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

using namespace photofixtures;
using photos::TFormGazouSize;
using store::Dataset;

namespace {

// The size dialog's answer, given with real clicks and keys.
struct SizeAnswer {
    // Chooses the button that closes the dialog: BitBtn1 when true, BitBtn2 when false.
    bool ok = true;
    bool resize = true;
    // Typed into the width field even when resize is false, so a test of the original size also
    // shows that the number has no effect there.
    int width = 1024;
};

// The photo table of a fresh address book with one address, the size dialog
// and the two commands; the open dialog and the size dialog answer from the test.
struct PhotoBench : TestProfile {
    // Declared first because the data module and the commands are both constructed with it, and
    // members are built in the order of their declaration.
    ScriptedPrompter prompter;
    // Held by pointer so that the destructor can close the data module ahead of the other members.
    std::unique_ptr<store::TDtmJushoroku> dataModule = std::make_unique<store::TDtmJushoroku>(prompter, QString());
    TFormGazouSize dialog;
    QString fileAnswer; // empty: the open dialog is cancelled
    // Gets one entry each time the open dialog is asked for, so an empty list proves that it was
    // never reached.
    QStringList lastChosenAtOpen;
    SizeAnswer sizeAnswer;
    // Grows by two for each showing: an empty list means the dialog never appeared, and two
    // entries mean it appeared once.
    QStringList sizeLabels; // the two size labels, each time the dialog shows
    QList<QImage> previews;
    // Must stay below dataModule and dialog: the initializer calls photos(), which goes through
    // the data module pointer, and hands over the dialog.
    photos::PhotoCommands commands{photos(), prompter,
                                   [this](const QString &last) {
                                       lastChosenAtOpen << last;
                                       return fileAnswer;
                                   },
                                   dialog};

    PhotoBench()
    {
        // With answer() as the runner nobody has to close the dialog, so one call of load() runs
        // from the file choice to the stored result.
        dialog.setModalRunner([this](TFormGazouSize &d) { return answer(d); });
        // A null image is recorded too; the failure test relies on that to see the view being
        // cleared.
        commands.setPreview([this](const QImage &picture) { previews << picture; });
    }
    // Members are destroyed in reverse order, which would take the commands and the dialog before
    // the data module. The reset closes the module first, while the prompter and the profile still
    // exist.
    ~PhotoBench() { dataModule.reset(); }

    Dataset &photos() { return dataModule->DBTableGazou(); }
    // QVERIFY returns from this helper alone: a failure here is recorded, but the calling test
    // carries on without its address.
    void addPerson()
    {
        Dataset &addresses = dataModule->DBTableJushoroku();
        QVERIFY(addresses.append());
        addresses.setText(u"Simei", QStringLiteral("山田太郎"));
        QVERIFY(addresses.post());
    }
    // Takes the part of the user in the size dialog: reads the labels, picks a radio button, types
    // the width and presses a button. The dialog's own result code goes back to the caller, so the
    // accept and cancel paths are the real ones.
    int answer(TFormGazouSize &d)
    {
        d.show();
        // Widgets are found by object name. A renamed one makes findChild return null, and the
        // test crashes at this call instead of failing a comparison.
        sizeLabels << d.findChild<QLabel *>(QStringLiteral("LabelOriginalWidth"))->text()
                   << d.findChild<QLabel *>(QStringLiteral("LabelOriginalHeight"))->text();
        auto click = [&d](const char *name) {
            QTest::mouseClick(d.findChild<QAbstractButton *>(QString::fromLatin1(name)), Qt::LeftButton);
        };
        // One of the two choices is always clicked, because the same dialog object serves all
        // loads of a bench and may still hold the choice of the previous one.
        click(sizeAnswer.resize ? "RadioButtonResize" : "RadioButtonOriginalSize");
        // The keys go to the line edit inside the spin box, which is where its text is edited.
        QLineEdit *width = d.findChild<QSpinBox *>(QStringLiteral("SpinEditDestWidth"))->findChild<QLineEdit *>();
        // Selects the digits already there so that the typed ones replace them; otherwise 100
        // would be mixed into the 1024 on offer.
        QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(width, QString::number(sizeAnswer.width));
        click(sizeAnswer.ok ? "BitBtn1" : "BitBtn2");
        return d.result();
    }
    // The answer must be in place before the click, since the open dialog's callback reads
    // fileAnswer during it. An empty path stands for a cancelled dialog.
    void load(const QString &path)
    {
        fileAnswer = path;
        commands.BtnLoadImageFileClick();
    }
    // Reads the current photo record, which may still be unposted; most tests look at it in that
    // state.
    QByteArray stored() { return photos().blob(u"Gazou"); }
    // Reduces the messages to their kinds in order, so that one comparison checks how many there
    // were as well as what they were.
    QStringList kinds() const
    {
        QStringList list;
        for (const auto &m : prompter.messages)
            list << m.kind;
        return list;
    }
};

// Gives the decoded size as text such as 678x1024, the form used in the stored column of the
// import table.
QString sizeOf(const QByteArray &jpeg)
{
    const QImage picture = photos::decodeJpeg(jpeg);
    return QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
}

// Qt keeps override cursors on a stack; null means that each wait cursor set during the command
// was taken off again, on the failure paths too.
bool cursorRestored()
{
    return QGuiApplication::overrideCursor() == nullptr;
}

} // namespace

// The slots share no state: each run, and each row of a data-driven one, makes its own bench with
// its own address book.
class PhotoCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importStoresByTheTable_data();
    void importStoresByTheTable();
    void cameraPhotoOnItsSideIsStoredUprightAtTheWidth();
    void cancellingEitherDialogDropsTheNewPhoto();
    void noPhotoWithoutAnAddress();
    void secondLoadPostsTheFirst();
    void failuresLeaveTheRecordOpenWithoutAPicture_data();
    void failuresLeaveTheRecordOpenWithoutAPicture();
    void turnButtonsTurnTheStoredPhoto();
    void turnWithoutAPhotoOrOfDamagedData();
};

void PhotoCommandsTest::importStoresByTheTable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<int>("width");
    // The reply queued for a question. In rows without a question it goes unused, as the test also
    // checks that no message came up.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question"); // "", "Q1" or "Q2"
    QTest::addColumn<QString>("stored");   // "file" (byte for byte) or the new JPEG's size
    QTest::addColumn<QDate>("date");

    // A default QDate is invalid, which is also what the empty date field is expected to read back
    // as.
    const QDate none;
    // EXIF, original size: only orientations 6 and 8 ask.
    QTest::newRow("upright, original") << "orient-1.jpg" << false << 1024 << true << "" << "file" << none;
    // Orientation 3 needs a half turn rather than a quarter turn; at the original size it is
    // stored as it came, without a question.
    QTest::newRow("upside down, original") << "orient-3.jpg" << false << 1024 << true << "" << "file" << none;
    QTest::newRow("invalid orientation") << "orient-0-invalid-value.jpg" << false << 1024 << true << "" << "file" << none;
    QTest::newRow("on its side, Q1 yes") << "orient-6.jpg" << false << 1024 << true << "Q1" << "1800x1200" << none;
    // Answering No keeps the sideways pixels together with the orientation tag that describes
    // them.
    QTest::newRow("on its side, Q1 no") << "orient-8.jpg" << false << 1024 << false << "Q1" << "file" << none;
    // EXIF, resize.
    QTest::newRow("Leica, 8, wider than W") << "cam-leica-t-II-orient8-4928w.jpg" << true << 1024 << true << ""
                                           << "678x1024" << QDate(2014, 4, 24);
    // The width is applied before the turn, so W ends up as the height: scaled to 1024 × 1365,
    // then turned to 1365 × 1024.
    QTest::newRow("stale tag is followed") << "cam-canon-a85-II-orient8-STALE-tag-pixels-already-upright.jpg" << true
                                          << 1024 << true << "" << "1365x1024" << QDate(2005, 1, 31);
    // A picture narrower than W is not enlarged, but it is still turned: 640 × 480 becomes 480 ×
    // 640 and is encoded anew.
    QTest::newRow("Samsung, 6, narrower than W") << "phone-samsung-galaxys-II-orient6.jpg" << true << 1024 << true
                                                << "" << "480x640" << QDate(2011, 4, 2);
    // Nothing to shrink and nothing to turn, so the file is kept byte for byte even though
    // resizing was chosen.
    QTest::newRow("HP, upright, narrower") << "cam-hp-photosmart735-MM.jpg" << true << 1024 << true << "" << "file"
                                          << QDate(2004, 10, 19);
    QTest::newRow("Sony, EXIF before JFIF") << "cam-sony-cybershot-II-exif-before-jfif.jpg" << true << 320 << true
                                           << "" << "320x240" << QDate(2002, 5, 25);
    QTest::newRow("iPhone, ICC before EXIF") << "phone-apple-iphone4-MM-icc-before-exif.jpg" << true << 1024 << true
                                            << "" << "1024x764" << QDate(2011, 1, 13);
    QTest::newRow("Kodak, big-endian, 4608") << "cam-kodak-pixprofz201-MM-4608w.jpg" << true << 1024 << true << ""
                                            << "1024x768" << QDate(2014, 8, 5);
    // The directory chain points back at itself; the row passes only if reading the block comes to
    // an end and still yields the date.
    QTest::newRow("IFD loop") << "bad-exif-ifd-loop-kodak-proback.jpg" << true << 1024 << true << "" << "1024x731"
                              << QDate(2004, 3, 13);
    QTest::newRow("stray bytes between segments") << "bad-marker-app1-length-issue308.jpg" << true << 1024 << true
                                                 << "" << "1024x768" << QDate(2017, 11, 27);
    // No usable shooting date: stored with an empty date.
    QTest::newRow("no date tag") << "nodto-nokia3110c-MM-absent.jpg" << true << 1024 << true << "" << "file" << none;
    QTest::newRow("blank date") << "nodto-fujifilm-dx5-II-blank.jpg" << true << 1024 << true << "" << "file" << none;
    // Scaling does not depend on the date: this one is wide enough to be shrunk, while the two
    // rows above keep their files.
    QTest::newRow("zero date") << "nodto-sanyo-s1-II-zeros.jpg" << true << 1024 << true << "" << "1024x768" << none;
    // No EXIF block, XMP and a maker's APP1 included.
    QTest::newRow("no EXIF, original, Q2 yes") << "no-exif-ijg-testorig.jpg" << false << 1024 << true << "Q2"
                                              << "227x149" << none;
    QTest::newRow("no EXIF, original, Q2 no") << "no-exif-ijg-testorig.jpg" << false << 1024 << false << "Q2"
                                             << "file" << none;
    // Q2 belongs to the original size. With resizing chosen, a small picture without EXIF is
    // stored unasked and unchanged.
    QTest::newRow("no EXIF, narrower than W") << "no-exif-ijg-testorig.jpg" << true << 1024 << true << "" << "file"
                                             << none;
    // The height is cut down, not rounded: the picture is 227 × 149, and 149 × 100 ÷ 227 = 65.6
    // gives 65.
    QTest::newRow("no EXIF, wider than W") << "no-exif-ijg-testorig.jpg" << true << 100 << true << "" << "100x65"
                                          << none;
    QTest::newRow("XMP only") << "xmp-only-jfif-then-app1-xmp.jpg" << true << 1024 << true << "" << "1024x605" << none;
    // An APP1 segment alone does not count as EXIF, so Q2 is asked. Yes keeps the size of 320 ×
    // 240 but encodes the picture again.
    QTest::newRow("maker's APP1, original") << "app1-not-exif-casio-qvci.jpg" << false << 1024 << true << "Q2"
                                           << "320x240" << none;
}

// Runs one row through a whole load and checks it from several sides: the question asked, the
// date, the labels, the preview, the stored bytes and the cursor.
void PhotoCommandsTest::importStoresByTheTable()
{
    QFETCH(QString, file);
    QFETCH(bool, resize);
    QFETCH(int, width);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, stored);
    QFETCH(QDate, date);

    PhotoBench b;
    b.addPerson();
    b.sizeAnswer = {true, resize, width};
    b.prompter.answers = {yes ? store::Prompter::Answer::Yes : store::Prompter::Answer::No};
    const QString path = sharedPhotoPath(file);
    b.load(path);

    // The whole list is compared, so a second question or an error message fails the row as well.
    QCOMPARE(b.kinds(), question.isEmpty() ? QStringList() : QStringList{QStringLiteral("confirmYesNo")});
    if (!question.isEmpty()) {
        const auto asked = question == u"Q1" ? photos::ImportQuestion::TurnUpright : photos::ImportQuestion::ReEncode;
        QCOMPARE(b.prompter.messages[0].text, photos::questionText(asked));
    }
    // The load has appended the record but not posted it; the user can still add a note or cancel.
    QCOMPARE(b.photos().state(), Dataset::State::Insert);
    QCOMPARE(b.photos().date(u"Satueibi"), date);
    const QImage original = photos::decodeJpeg(readFile(path));
    // The labels show the size of the pixels as they lie in the file, before any turn.
    QCOMPARE(b.sizeLabels, QStringList({QStringLiteral("幅：%1 ピクセル").arg(original.width()),
                                        QStringLiteral("高さ：%1 ピクセル").arg(original.height())}));
    // The preview is the picture decoded for the width offered first: whole,
    // perhaps at a reduction of the codec.
    QCOMPARE(b.previews.size(), 1);
    // The codec may reduce the picture to as little as an eighth: for a photo 4928 wide the
    // preview must be between 616 and 4928.
    QVERIFY(b.previews[0].width() <= original.width() && 8 * b.previews[0].width() >= original.width());
    // One row of difference is allowed, since the codec's reduction and heightAtWidth() may round
    // a fraction differently.
    QVERIFY(std::abs(b.previews[0].height() - photos::heightAtWidth(original.size(), b.previews[0].width())) <= 1);
    if (stored == u"file") {
        QCOMPARE(b.stored(), readFile(path));
    } else {
        QCOMPARE(sizeOf(b.stored()), stored);
        // A new JPEG must not carry the old block: its orientation tag would make a viewer turn
        // the upright picture a second time.
        QVERIFY(!photos::hasExifBlock(b.stored()));
    }
    QVERIFY(cursorRestored());
    QCOMPARE(b.commands.SrcImageFilename(), path);
    // Posting shows that the record the load left open is complete enough to be stored.
    QVERIFY(b.photos().post());
    QCOMPARE(b.photos().recordCount(), 1);
}

// A 4000 × 3000 camera photo with orientation 6, resized to 1024: 768 × 1024,
// turned clockwise, with its shooting date.
void PhotoCommandsTest::cameraPhotoOnItsSideIsStoredUprightAtTheWidth()
{
    PhotoBench b;
    b.addPerson();
    const QString path = b.path(QStringLiteral("DSC_0001.JPG"));
    const Tiff exif{.orientation = 6, .dateTimeOriginal = "2024:11:03 09:15:00"};
    // The EXIF segment goes directly behind the start marker. The quarters are red and green
    // above, blue and yellow below, so each corner can be followed through the turn.
    QVERIFY(writeFile(path, afterStart(photos::encodeJpeg(quarters(4000, 3000)), exif.app1())));
    b.load(path);
    // Previewed as it is stored at the width the dialog offers (1,024 at first), before the turn.
    QCOMPARE(b.previews.last().size(), QSize(1024, 768));
    // 4000 × 3000 is first scaled to 1024 × 768 and then turned, which gives 768 × 1024.
    const QImage upright = photos::decodeJpeg(b.stored());
    QCOMPARE(upright.size(), QSize(768, 1024));
    // A point eight pixels in from the top right corner, where a clockwise turn puts the red top
    // left quarter; the distance keeps it clear of the blurred colour borders.
    QCOMPARE(colourName(upright.pixelColor(760, 8)), QStringLiteral("red"));
    QCOMPARE(colourName(upright.pixelColor(760, 1016)), QStringLiteral("green")); // top-right went bottom-right
    QCOMPARE(b.photos().date(u"Satueibi"), QDate(2024, 11, 3));

    // Original size: Q1, and No keeps the file, EXIF block and all.
    b.photos().cancel();
    // The cancel above dropped the first record, so this load starts from a clean table with the
    // same address.
    b.sizeAnswer.resize = false;
    b.prompter.answers = {store::Prompter::Answer::No};
    b.load(path);
    // A single question after two loads also proves that the resizing load before asked nothing.
    QCOMPARE(b.kinds(), QStringList{QStringLiteral("confirmYesNo")});
    QCOMPARE(b.stored(), readFile(path));
    // The open dialog is given the previous choice, so it starts out empty and the second time
    // receives the path of the first load.
    QCOMPARE(b.lastChosenAtOpen, QStringList({QString(), path}));
}

void PhotoCommandsTest::cancellingEitherDialogDropsTheNewPhoto()
{
    PhotoBench b;
    b.addPerson();
    // Cancelled at the first dialog: the size dialog must not follow, and no file name may be
    // remembered.
    b.load(QString());
    QCOMPARE(b.photos().state(), Dataset::State::Browse);
    QCOMPARE(b.sizeLabels.size(), 0);
    QCOMPARE(b.commands.SrcImageFilename(), QString());

    b.sizeAnswer.ok = false;
    b.load(sharedPhotoPath(QStringLiteral("phone-samsung-galaxys-II-orient6.jpg")));
    // Two labels mean the size dialog did appear this time, so the record was dropped by its
    // cancel button and not earlier.
    QCOMPARE(b.sizeLabels.size(), 2);
    QCOMPARE(b.photos().state(), Dataset::State::Browse);
    QCOMPARE(b.photos().recordCount(), 0);
    QVERIFY(b.prompter.messages.isEmpty());
    QVERIFY(cursorRestored());
}

void PhotoCommandsTest::noPhotoWithoutAnAddress()
{
    PhotoBench b;
    b.load(sharedPhotoPath(QStringLiteral("orient-1.jpg")));
    // The refusal comes before the open dialog, as the empty lastChosenAtOpen below confirms.
    QCOMPARE(b.prompter.texts(),
             QStringList({QStringLiteral("住所録に誰も登録されていませんので\n画像を追加できません。")}));
    QVERIFY(b.lastChosenAtOpen.isEmpty());
    QCOMPARE(b.photos().state(), Dataset::State::Browse);
}

void PhotoCommandsTest::secondLoadPostsTheFirst()
{
    PhotoBench b;
    b.addPerson();
    b.load(sharedPhotoPath(QStringLiteral("cam-hp-photosmart735-MM.jpg")));
    b.photos().setText(u"Oboegaki", QStringLiteral("運動会"));
    b.load(sharedPhotoPath(QStringLiteral("phone-samsung-galaxys-II-orient6.jpg")));
    QCOMPARE(b.photos().state(), Dataset::State::Insert);
    // The record being inserted is not counted: one while the second photo is open, two once it is
    // posted.
    QCOMPARE(b.photos().recordCount(), 1);
    QCOMPARE(b.dataModule->photoCountCaption(), QStringLiteral("枚数：1"));
    QVERIFY(b.photos().post());
    QCOMPARE(b.photos().recordCount(), 2);
}

void PhotoCommandsTest::failuresLeaveTheRecordOpenWithoutAPicture_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("message"); // its beginning
    QTest::addColumn<bool>("dialogShown");

    const QByteArray camera = sharedPhoto(QStringLiteral("orient-6.jpg"));
    QByteArray png;
    {
        // The inner block closes the buffer before the bytes are used.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        quarters(40, 20).save(&buffer, "PNG");
    }
    QByteArray badTiff = Tiff{.orientation = 6}.app1();
    // Offset 10 is where the TIFF part begins: four bytes of marker and length, then the six of
    // the Exif signature. The two bytes replaced are its byte order mark.
    badTiff.replace(10, 2, "XX"); // no byte order
    // Messages are compared by their beginning, because the JPEG error number follows the # sign.
    QTest::newRow("truncated JPEG") << camera.left(400) << "cut.jpg" << 1024 << "JPEG エラー #" << false;
    // The picture is 40 wide and can be shown, so this failure comes after the size dialog; the
    // others are stopped before it. A width of 20 asks for a smaller picture.
    QTest::newRow("PNG decoded as JPEG") << png << "drawing.png" << 20 << "JPEG エラー #" << true;
    QTest::newRow("not a picture") << QByteArray("hello") << "notes.txt" << 1024
                                   << "拡張子 .txt の画像形式は処理できません" << false;
    // A small file whose header declares 400 million pixels: the size has to be judged from the
    // header, before memory for the pixels is needed.
    QTest::newRow("header claims 20000 × 20000") << declaredsize::jpegDeclaring(20000, 20000) << "claims.jpg" << 1024
                                                 << "画像が大きすぎます" << false;
    QTest::newRow("PNG claims 20000 × 20000") << declaredsize::pngDeclaring(20000, 20000) << "claims.png" << 1024
                                              << "画像が大きすぎます" << false;
    QTest::newRow("unreadable EXIF block") << afterStart(photos::encodeJpeg(quarters(32, 32)), badTiff) << "bad.jpg"
                                          << 1024 << "TExifInfo: 不正なストリーム" << false;
}

void PhotoCommandsTest::failuresLeaveTheRecordOpenWithoutAPicture()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(QString, message);
    QFETCH(bool, dialogShown);

    PhotoBench b;
    b.addPerson();
    b.sizeAnswer.width = width;
    const QString path = b.path(name);
    QVERIFY(writeFile(path, contents));
    b.load(path);
    QCOMPARE(b.kinds(), QStringList{QStringLiteral("error")});
    QVERIFY2(b.prompter.messages[0].text.startsWith(message), qPrintable(b.prompter.messages[0].text));
    QCOMPARE(b.sizeLabels.isEmpty(), !dialogShown);
    // After a failure the new record stays open with an empty picture field, so that the user can
    // try another file or cancel.
    QCOMPARE(b.photos().state(), Dataset::State::Insert);
    QVERIFY(b.photos().isNull(u"Gazou"));
    QVERIFY(cursorRestored());
    QVERIFY(b.previews.last().isNull()); // the view is given back to the record
    b.photos().cancel();
    QCOMPARE(b.photos().recordCount(), 0);
}

void PhotoCommandsTest::turnButtonsTurnTheStoredPhoto()
{
    PhotoBench b;
    b.addPerson();
    QPushButton load, right, left;
    right.setObjectName(QStringLiteral("cxButtonRotate90"));
    left.setObjectName(QStringLiteral("cxButtonRotate270"));
    // Disabled beforehand, so that the check below proves connectButtons() enabled them.
    for (QPushButton *button : {&load, &right, &left})
        button->setEnabled(false);
    b.commands.connectButtons(&load, &right, &left);
    QVERIFY(load.isEnabled() && right.isEnabled() && left.isEnabled());

    // The photo is put in and posted directly, leaving the table in Browse state; the turn has to
    // open the record for editing itself.
    QVERIFY(b.photos().append());
    const QByteArray original = photos::encodeJpeg(quarters(64, 48));
    b.photos().setBlob(u"Gazou", original);
    QVERIFY(b.photos().post());

    right.show();
    QTest::mouseClick(&right, Qt::LeftButton);
    // A turn is not posted either, which is what lets cancel() bring the old picture back further
    // down.
    QCOMPARE(b.photos().state(), Dataset::State::Edit);
    QImage turned = photos::decodeJpeg(b.stored());
    QCOMPARE(turned.size(), QSize(48, 64));
    QCOMPARE(colourName(turned.pixelColor(44, 4)), QStringLiteral("red")); // top-left went top-right
    QVERIFY(cursorRestored());

    // Right then left: the pixels are back where they began, the data made twice.
    left.show();
    QTest::mouseClick(&left, Qt::LeftButton);
    turned = photos::decodeJpeg(b.stored());
    QCOMPARE(turned.size(), QSize(64, 48));
    QCOMPARE(colourName(turned.pixelColor(4, 4)), QStringLiteral("red"));
    QVERIFY(b.stored() != original);

    // Cancel gives the photo back as it was; a left turn puts top-left at bottom-left.
    b.photos().cancel();
    QCOMPARE(b.stored(), original);
    QTest::mouseClick(&left, Qt::LeftButton);
    // The sample lies four pixels from the bottom left corner of the turned 48 × 64 picture.
    turned = photos::decodeJpeg(b.stored());
    QCOMPARE(colourName(turned.pixelColor(4, 60)), QStringLiteral("red"));
    QVERIFY(b.prompter.messages.isEmpty());
}

void PhotoCommandsTest::turnWithoutAPhotoOrOfDamagedData()
{
    PhotoBench b;
    b.addPerson();
    QPushButton right;
    right.setObjectName(QStringLiteral("cxButtonRotate90"));
    // The photo table is still empty here; the turn must do nothing and must not create a record.
    b.commands.cxButtonRotateClick(&right);
    QCOMPARE(b.photos().state(), Dataset::State::Browse);

    // A photo record without a picture: nothing happens either.
    QVERIFY(b.photos().append());
    b.photos().setText(u"Oboegaki", QStringLiteral("写真なし"));
    QVERIFY(b.photos().post());
    b.commands.cxButtonRotateClick(&right);
    QCOMPARE(b.photos().state(), Dataset::State::Browse);
    QVERIFY(b.prompter.messages.isEmpty());

    // Begins like a JPEG, so it reaches the JPEG decoder. The segment that follows claims a length
    // of 0x1111, or 4369 bytes, where 40 are left.
    const QByteArray damaged = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(40, '\x11');
    QVERIFY(b.photos().edit());
    b.photos().setBlob(u"Gazou", damaged);
    QVERIFY(b.photos().post());
    b.commands.cxButtonRotateClick(&right);
    QCOMPARE(b.kinds(), QStringList{QStringLiteral("error")});
    QVERIFY(b.prompter.messages[0].text.startsWith(QStringLiteral("JPEG エラー #")));
    // The record was opened for editing before the decoder failed and stays open, but its bytes
    // are untouched.
    QCOMPARE(b.photos().state(), Dataset::State::Edit);
    QCOMPARE(b.stored(), damaged);
    QVERIFY(cursorRestored());

    // A stored picture whose header claims a huge size is refused before it is decoded.
    for (const QByteArray &claims : {declaredsize::jpegDeclaring(20000, 20000), declaredsize::pngDeclaring(20000, 20000)}) {
        // The failed turn before left the record in Edit state. Cancelling that and clearing the
        // messages lets each pass count its own error alone.
        b.photos().cancel();
        b.prompter.messages.clear();
        QVERIFY(b.photos().edit());
        b.photos().setBlob(u"Gazou", claims);
        QVERIFY(b.photos().post());
        b.commands.cxButtonRotateClick(&right);
        QCOMPARE(b.kinds(), QStringList{QStringLiteral("error")});
        QCOMPARE(b.prompter.messages[0].text, QStringLiteral("画像が大きすぎます"));
        QCOMPARE(b.stored(), claims);
    }
}

// With widgets in use, this main function creates a QApplication. The moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PhotoCommandsTest)
#include "photocommands_test.moc"
