#include "photoview.h"

#include "dataset.h"

#include <QPixmap>

namespace mainwin {

PhotoView::PhotoView(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setStyleSheet(QStringLiteral("background: #303030;"));
}

void PhotoView::bind(store::Dataset &photos, const QString &column)
{
    const int index = photos.layout().columnIndex(column);
    auto show = [this, &photos, index] {
        setImageData(photos.isActive() ? photos.value(index).toByteArray() : QByteArray());
    };
    connect(&photos, &store::Dataset::currentChanged, this, show);
    connect(&photos, &store::Dataset::rowsReset, this, show);
    connect(&photos, &store::Dataset::fieldChanged, this, [show, index](int changed) {
        if (changed == index)
            show();
    });
    show();
}

void PhotoView::setImageData(const QByteArray &bytes)
{
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    rescale();
}

void PhotoView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    rescale();
}

void PhotoView::rescale()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    setPixmap(QPixmap::fromImage(m_image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace mainwin
