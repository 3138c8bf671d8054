/*
 * Shows the current record's picture scaled to the widget and offers clipboard, delete and save
 * commands on it. Dataset signals lead to showRecord(), which decodes the stored bytes into
 * m_image, rescales and updates the menu. The commands change the record rather than the display,
 * and the view follows through those signals. m_bytes holds the stored picture and m_image what is
 * displayed, which a preview can replace for a while.
 */
#include "photoview.h"

#include "store/dataset.h"
#include "store/guardedhandler.h"
#include "photos/jpegcodec.h"
#include "photoediting.h"
#include "photos/photoerror.h"
#include "photos/picturelimits.h"
#include "windowprompter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QSaveFile>

namespace mainwin {

QString PhotoView::tooLargeText()
{
    return photos::PictureTooLarge().message();
}

PhotoView::PhotoView(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // A label showing a pixmap asks for at least the pixmap's size. The tiny minimum and the
    // ignored policy let the layout shrink the view again.
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setStyleSheet(QStringLiteral("background: #303030; color: #f0f0f0;"));
    // The context menu consists of the widget's own actions, in the order they are added.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_cut = addMenuAction("PhotoCut", QStringLiteral("切り取り(&T)"), &PhotoView::cut);
    m_copy = addMenuAction("PhotoCopy", QStringLiteral("コピー(&C)"), &PhotoView::copy);
    m_paste = addMenuAction("PhotoPaste", QStringLiteral("貼り付け(&P)"), &PhotoView::paste);
    m_delete = addMenuAction("PhotoDelete", QStringLiteral("削除(&D)"), &PhotoView::remove);
    m_save = addMenuAction("PhotoSaveAs", QStringLiteral("名前を付けて保存(&A)..."), &PhotoView::saveAs);
    // Paste depends on the clipboard, which can change without any change to the record.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &PhotoView::updateActions);
    updateActions();
}

QAction *PhotoView::addMenuAction(const char *objectName, const QString &text, void (PhotoView::*slot)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(objectName));
    // The menu is there before the prompter that the commands report through.
    connect(action, &QAction::triggered, this, [this, slot] {
        if (m_prompter)
            store::runGuarded(*m_prompter, [this, slot] { (this->*slot)(); });
    });
    addAction(action);
    return action;
}

void PhotoView::bind(store::Dataset &photos, WindowPrompter &prompter, const QString &saveFolder)
{
    m_photos = &photos;
    m_prompter = &prompter;
    m_saveFolder = saveFolder;
    // Looked up once, so that fieldChanged can be compared by index and edits to other columns do
    // not decode the picture again.
    m_pictureColumn = photos.layout().columnIndex(u"Gazou");
    connect(&photos, &store::Dataset::currentChanged, this, &PhotoView::showRecord);
    connect(&photos, &store::Dataset::rowsReset, this, &PhotoView::showRecord);
    connect(&photos, &store::Dataset::stateChanged, this, &PhotoView::showRecord);
    connect(&photos, &store::Dataset::fieldChanged, this, [this](int changed) {
        if (changed == m_pictureColumn)
            showRecord();
    });
    showRecord();
}

void PhotoView::showRecord()
{
    // Without an active dataset the bytes are empty.
    showPicture(m_photos && m_photos->isActive() ? m_photos->value(m_pictureColumn).toByteArray() : QByteArray());
}

void PhotoView::showPreview(const QImage &picture)
{
    if (picture.isNull()) {
        showRecord();
        return;
    }
    // m_bytes is left alone here: the preview is display only.
    m_image = picture;
    m_tooLarge = false;
    rescale();
}

void PhotoView::showPicture(const QByteArray &bytes)
{
    // The old picture is dropped before decoding, so a failed decode cannot leave the previous
    // record's picture on screen.
    m_bytes = bytes;
    m_image = QImage();
    m_tooLarge = false;
    try {
        // Shown as the turn buttons will decode it: a JPEG with the book's own codec.
        m_image = photos::startsAsJpeg(bytes) ? photos::decodeJpeg(bytes) : photos::decodeOtherPicture(bytes);
    } catch (const photos::PictureTooLarge &) {
        // Kept apart from other decoding errors, which just leave the view blank: this one shows a
        // message and still allows saving and deleting.
        m_tooLarge = true;
    } catch (const photos::PhotoError &) {
    }
    rescale();
    updateActions();
}

void PhotoView::updateActions()
{
    const bool hasPicture = !m_image.isNull();
    const bool canEdit = m_photos && m_photos->isActive();
    // A picture too large to show can still be saved elsewhere or removed.
    const bool hasFile = hasPicture || m_tooLarge;
    // Cut needs a decoded image because it copies first; delete needs only a stored file.
    m_cut->setEnabled(hasPicture && canEdit);
    m_copy->setEnabled(hasPicture);
    m_delete->setEnabled(hasFile && canEdit);
    m_save->setEnabled(hasFile && m_prompter);
    m_paste->setEnabled(canEdit && !QGuiApplication::clipboard()->image().isNull());
}

void PhotoView::cut()
{
    // Copying must come first, since removal empties the picture that the view follows.
    copy();
    remove();
}

void PhotoView::copy()
{
    if (!m_image.isNull())
        QGuiApplication::clipboard()->setImage(m_image);
}

void PhotoView::paste()
{
    const QImage pasted = QGuiApplication::clipboard()->image();
    if (!m_photos || pasted.isNull())
        return;
    // Encoding errors are reported here; other exceptions pass on to the guard around the menu
    // command.
    try {
        storePhoto(*m_photos, pasted);
    } catch (const photos::PhotoError &e) {
        if (m_prompter)
            m_prompter->error(e.message());
    }
}

void PhotoView::remove()
{
    if (m_photos && (!m_image.isNull() || m_tooLarge))
        clearPhoto(*m_photos);
}

void PhotoView::saveAs()
{
    if (m_bytes.isEmpty() || !m_prompter)
        return;
    const QString path = m_prompter->chooseSaveFile(m_saveFolder, QStringLiteral("jpg"));
    if (path.isEmpty())
        return;
    // QSaveFile replaces the target only on commit(), so a failed write leaves an existing file as
    // it was. The stored bytes are written without decoding, which lets a picture too large to
    // show be saved.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_bytes) != m_bytes.size() || !file.flush() || !file.commit())
        m_prompter->warning(QStringLiteral("画像を保存できませんでした。\n%1\n%2").arg(path, file.errorString()));
}

void PhotoView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    rescale();
}

void PhotoView::rescale()
{
    if (m_image.isNull()) {
        if (m_tooLarge)
            setText(tooLargeText());
        else
            clear();
        return;
    }
    // A 4000x3000 picture in an 800x800 view gives 800x600. As 4000 exceeds 3200 and 3000 exceeds
    // 2400, it is first thinned to 1600x1200. Smaller pictures are enlarged to fit.
    const QSize shown = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    QImage source = m_image;
    // A camera photo is first thinned to twice the shown size, which keeps
    // the smooth scaling quick and small.
    if (source.width() > 4 * shown.width() && source.height() > 4 * shown.height())
        source = source.scaled(shown * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Scaling starts from m_image each time, so repeated resizing does not add up losses.
    setPixmap(QPixmap::fromImage(source.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

} // namespace mainwin
