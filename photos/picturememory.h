#pragma once

#include <QByteArrayView>
#include <QImage>

#include <cstddef>

namespace photos {

// Memory for the large things of a photo import, a camera file's bytes and its
// decoded pixels. Large blocks are laid on huge pages where the system offers
// them: touching tens of megabytes for the first time otherwise costs
// thousands of page faults, which can take longer than the decoding itself.

// A new 24-bit RGB picture of that size, uninitialised; null when there is no
// memory for it.
QImage newRgbPicture(int width, int height);

// A block of bytes, owned.
class PhotoMemory {
public:
    // Empty (isNull) when there is no memory for it.
    explicit PhotoMemory(qsizetype size);
    ~PhotoMemory();
    PhotoMemory(const PhotoMemory &) = delete;
    PhotoMemory &operator=(const PhotoMemory &) = delete;

    bool isNull() const { return !m_data; }
    char *data() { return m_data; }
    QByteArrayView view() const { return {m_data, m_data ? m_size : 0}; }

private:
    char *m_data = nullptr;
    qsizetype m_size = 0;
};

} // namespace photos
