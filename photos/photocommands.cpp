#include "photocommands.h"

#include "store/dataset.h"
#include "exifinfo.h"
#include "formgazousize.h"
#include "jpegcodec.h"
#include "guisupport/overridecursor.h"
#include "photoerror.h"
#include "picturefile.h"
#include "picturelimits.h"
#include "store/guardedhandler.h"
#include "store/prompter.h"
#include "shootingdate.h"

#include <QAbstractButton>

#include <algorithm>

namespace photos {

namespace {

const QString kPicture = QStringLiteral("Gazou");
const QString kShootingDate = QStringLiteral("Satueibi");
const QString kRotateLeft = QStringLiteral("cxButtonRotate270");
constexpr int kSmallestPreviewWidth = 640;

} // namespace

PhotoCommands::PhotoCommands(store::Dataset &photos, store::Prompter &prompter, PictureChooser choosePicture,
                             TFormGazouSize &sizeDialog, QObject *parent)
    : QObject(parent), m_photos(photos), m_prompter(prompter), m_choosePicture(std::move(choosePicture)),
      m_sizeDialog(sizeDialog)
{
}

void PhotoCommands::connectButtons(QAbstractButton *load, QAbstractButton *rotate90, QAbstractButton *rotate270)
{
    store::connectGuarded(load, &QAbstractButton::clicked, this, &PhotoCommands::BtnLoadImageFileClick, m_prompter);
    for (QAbstractButton *rotate : {rotate90, rotate270}) {
        store::connectGuarded(
            rotate, &QAbstractButton::clicked, this, [this, rotate] { cxButtonRotateClick(rotate); }, m_prompter);
    }
    for (QAbstractButton *button : {load, rotate90, rotate270})
        button->setEnabled(true);
}

void PhotoCommands::preview(const QImage &picture)
{
    if (m_preview)
        m_preview(picture);
}

void PhotoCommands::BtnLoadImageFileClick()
{
    // Appending first posts a photo still open; the record rules may refuse
    // the new one, and have said why.
    if (!m_photos.isActive() || !m_photos.append())
        return;
    const QString path = m_choosePicture(m_srcImageFilename);
    if (path.isEmpty()) {
        m_photos.cancel();
        return;
    }
    m_srcImageFilename = path;
    guisupport::OverrideCursor busy(Qt::WaitCursor);
    try {
        importFile(path);
    } catch (const PhotoError &e) {
        // The new record stays open without a picture, for the user to cancel.
        preview(QImage());
        m_prompter.error(e.message());
    }
}

void PhotoCommands::importFile(const QString &path)
{
    // Made for the width the dialog offers, which is the usual answer, but
    // no coarser than the photo view shows it.
    const PictureFile file = readPictureFile(path, std::max(m_sizeDialog.offeredWidth(), kSmallestPreviewWidth));
    preview(file.picture);
    m_sizeDialog.setOriginalSize(file.size);

    ImportCase facts;
    facts.width = file.size.width();
    facts.hasExif = ExifInfo::hasExif(file.bytes());
    if (facts.hasExif) {
        ExifInfo exif;
        exif.read(file.bytes());
        facts.orientation = exif.orientation();
        // A missing or unreadable shooting date leaves the date empty.
        m_photos.setDate(kShootingDate, shootingDate(exif.dateTimeOriginal()));
    }
    if (m_sizeDialog.ShowModal() != QDialog::Accepted) {
        m_photos.cancel();
        return;
    }
    facts.choice = m_sizeDialog.choice();
    facts.destWidth = m_sizeDialog.destWidth();
    const ImportQuestion question = questionFor(facts);
    const bool yes = question != ImportQuestion::None && m_prompter.confirmYesNo(questionText(question));
    m_photos.setBlob(kPicture, photoBytes(file, actionFor(facts, yes)));
}

void PhotoCommands::cxButtonRotateClick(const QObject *sender)
{
    const QByteArray stored = m_photos.isActive() ? m_photos.blob(kPicture) : QByteArray();
    // A JPEG is turned even when the view cannot show it, so that damage is
    // reported; another kind only when it shows.
    const bool jpeg = startsAsJpeg(stored);
    QImage picture;
    if (!jpeg) {
        try {
            picture = decodeOtherPicture(stored);
        } catch (const PhotoError &e) {
            m_prompter.error(e.message());
            return;
        }
        if (picture.isNull())
            return;
    }
    if (!m_photos.isEditing() && !m_photos.edit())
        return;
    const TurnDirection direction = sender && sender->objectName() == kRotateLeft ? TurnDirection::CounterClockwise
                                                                                   : TurnDirection::Clockwise;
    guisupport::OverrideCursor busy(Qt::WaitCursor);
    try {
        if (jpeg)
            picture = decodeJpeg(stored);
        quarterTurn(picture, direction);
        m_photos.setBlob(kPicture, encodeJpeg(picture));
    } catch (const PhotoError &e) {
        m_prompter.error(e.message());
    }
}

} // namespace photos
