#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

// Pictures of a template, read and decoded within the limits on pictures from
// outside (photos/picturelimits.h).
namespace printing {

inline const QString kPictureTooLarge = QStringLiteral("画像が大きすぎます");

struct PictureFileRead {
    QByteArray data;  // empty when the picture is left out
    QString problem;  // why, for the user; empty when read
};

// Reads a picture file a template names: only a regular file, at most
// kMaxPictureFileBytes, whose picture declares no more pixels than the limit.
PictureFileRead readPictureForPrinting(const QString &path);

// False when the data's header declares more pixels than the limit.
bool pictureWithinLimits(QByteArrayView data);

// The picture to draw; null when it is none or beyond the limits.
QImage decodePictureForPrinting(QByteArrayView data);

} // namespace printing
