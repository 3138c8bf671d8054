/*
 * Supplies the memory for pictures and file contents, asking Linux for huge pages when a block is
 * large. Every block comes from allocate and goes back through release.
 */
#include "picturememory.h"

#include <cstdlib>
#include <limits>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace photos {

namespace {

constexpr qsizetype kBytesPerPixel = 3;
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kHugeFrom = size_t(1) << 20;

void *allocate(size_t bytes)
{
#ifdef __linux__
    if (bytes >= kHugeFrom) {
        // aligned_alloc wants a multiple of the alignment, so 3 MB becomes 4 MB.
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void *memory = std::aligned_alloc(kHugePage, rounded);
        if (memory)
            madvise(memory, rounded, MADV_HUGEPAGE);
        return memory;
    }
#endif
    // malloc(0) may return null, which callers would take for a lack of memory.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void release(void *memory)
{
    std::free(memory);
}

} // namespace

QImage newRgbPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    // Rows of a QImage start on four-byte boundaries.
    const qsizetype stride = (qsizetype(width) * kBytesPerPixel + 3) & ~qsizetype(3);
    // Tested by division, before the product below could overflow.
    if (stride > std::numeric_limits<qsizetype>::max() / height)
        return QImage();
    void *memory = allocate(size_t(stride) * size_t(height));
    if (!memory)
        return QImage();
    // The QImage calls release once its last copy is gone, so the block is not freed here.
    return QImage(static_cast<uchar *>(memory), width, height, stride, QImage::Format_RGB888, release, memory);
}

// A negative size leaves the data null; size 0 still gets a block.
PhotoMemory::PhotoMemory(qsizetype size)
    : m_data(size >= 0 ? static_cast<char *>(allocate(size_t(size))) : nullptr), m_size(size)
{
}

PhotoMemory::~PhotoMemory()
{
    release(m_data);
}

} // namespace photos
