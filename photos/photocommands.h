#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;

namespace store {
class Dataset;
class Prompter;
}

namespace photos {

class TFormGazouSize;

// The photo page's load and turn buttons. Both leave the photo record open
// (inserting or editing) for the user to post, show the busy cursor while they
// work, and end with an error box, the record still open, when a picture
// cannot be read or made.
class PhotoCommands : public QObject {
    Q_OBJECT

public:
    // Asks for a picture file, starting from the one chosen last; empty when
    // the user cancels.
    using PictureChooser = std::function<QString(const QString &lastChosen)>;
    // Shows a picture in the photo view before it is stored; a null picture
    // gives the view back to the photo record.
    using PicturePreview = std::function<void(const QImage &)>;

    PhotoCommands(store::Dataset &photos, store::Prompter &prompter, PictureChooser choosePicture,
                  TFormGazouSize &sizeDialog, QObject *parent = nullptr);

    void setPreview(PicturePreview preview) { m_preview = std::move(preview); }
    // Wires and enables the photo page's buttons.
    void connectButtons(QAbstractButton *load, QAbstractButton *rotate90, QAbstractButton *rotate270);

    // Adds a photo from a file to the current address.
    void BtnLoadImageFileClick();
    // Turns the current photo a quarter turn: right for cxButtonRotate90, left
    // for cxButtonRotate270.
    void cxButtonRotateClick(const QObject *sender);

    // The full path of the file chosen last.
    const QString &SrcImageFilename() const { return m_srcImageFilename; }

private:
    void importFile(const QString &path);
    void preview(const QImage &picture);

    store::Dataset &m_photos;
    store::Prompter &m_prompter;
    PictureChooser m_choosePicture;
    TFormGazouSize &m_sizeDialog;
    PicturePreview m_preview;
    QString m_srcImageFilename;
};

} // namespace photos
