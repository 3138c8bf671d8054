#pragma once

#include <QImage>
#include <QLabel>

namespace store {
class Dataset;
}

namespace mainwin {

// Shows the current photo (JPEG bytes) scaled to fit, keeping its shape.
class PhotoView : public QLabel {
    Q_OBJECT

public:
    explicit PhotoView(QWidget *parent = nullptr);

    // Follows the photo column of the dataset's current row.
    void bind(store::Dataset &photos, const QString &column);
    void setImageData(const QByteArray &bytes);
    const QImage &image() const { return m_image; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rescale();

    QImage m_image;
};

} // namespace mainwin
