#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>

class QAction;

namespace store {
class Dataset;
}

namespace mainwin {

class WindowPrompter;

// Shows the current photo (JPEG bytes) scaled to fit, keeping its shape, or
// tooLargeText() for a picture whose header declares more pixels than the
// book takes. Its right-click menu cuts, copies, pastes, deletes and saves
// the picture.
class PhotoView : public QLabel {
    Q_OBJECT

public:
    explicit PhotoView(QWidget *parent = nullptr);

    // Follows the photo column of the dataset's current row; the prompter asks
    // where to save, starting in saveFolder.
    void bind(store::Dataset &photos, WindowPrompter &prompter, const QString &saveFolder);
    const QImage &image() const { return m_image; }
    static QString tooLargeText();
    // Shows a picture that is not stored yet, until the photo record changes;
    // a null picture shows the record's own again.
    void showPreview(const QImage &picture);

    void cut();
    void copy();
    void paste();
    void remove();
    void saveAs();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture(const QByteArray &bytes);
    void showRecord();
    void rescale();
    void updateActions();
    QAction *addMenuAction(const char *objectName, const QString &text, void (PhotoView::*slot)());

    QImage m_image;
    QByteArray m_bytes;
    bool m_tooLarge = false;
    QPointer<store::Dataset> m_photos;
    int m_pictureColumn = -1;
    WindowPrompter *m_prompter = nullptr;
    QString m_saveFolder;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_save = nullptr;
};

} // namespace mainwin
