#pragma once

#include <QString>
#include <stdexcept>

namespace photos {

// A picture that cannot be read, decoded, turned or encoded. The message is
// the one the user sees in the error box.
class PhotoError : public std::runtime_error {
public:
    explicit PhotoError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A picture whose header declares more pixels than the book takes
// (picturelimits.h); it is refused before anything is allocated for it.
class PictureTooLarge : public PhotoError {
public:
    PictureTooLarge() : PhotoError(QStringLiteral("画像が大きすぎます")) {}
};

// No memory for a picture of that size.
inline PhotoError outOfMemory(int width, int height)
{
    return PhotoError(QStringLiteral("%1 × %2 ピクセルの画像を作るメモリが足りません。").arg(width).arg(height));
}

} // namespace photos
