#include "jpegcodec.h"

#include "areascale.h"
#include "photoerror.h"
#include "picturelimits.h"
#include "picturememory.h"
#include "scalingpipe.h"

#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <optional>
#include <vector>

namespace photos {

namespace {

constexpr int kQuality = 90;
// Rows handed to libjpeg per call; enough for any sampling factor.
constexpr int kRowsPerCall = 16;

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the setjmp of the running codec call. Warnings and trace
// messages go nowhere.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

extern "C" void jumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump *>(info->err)->jump, 1);
}

extern "C" void dropMessage(j_common_ptr) {}

void installErrorJump(ErrorJump &error)
{
    jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    error.manager.output_message = dropMessage;
}

PhotoError codecError(const ErrorJump &error)
{
    return PhotoError(QStringLiteral("JPEG エラー #%1").arg(error.manager.msg_code));
}

// Everything a decoding owns lives here, outside the function that holds the
// setjmp, so the long jump skips no destructor and leaves no local undefined.
struct Decoding {
    ErrorJump error;
    jpeg_decompress_struct info{}; // zeroed, so destroying it is safe at any point
    bool noMemory = false;
    bool tooLarge = false;
    QImage picture;
    // Scaling on the way: the rows go through it and are not kept.
    std::optional<ScalingPipe> scaling;
    // Rows read only to be dropped.
    std::vector<unsigned char> scratch;

    ~Decoding() { jpeg_destroy_decompress(&info); }
};

// The largest of libjpeg's reductions 1/8, 1/4, 1/2 whose picture is still at
// least the width; 1 (no reduction) for width 0.
unsigned int reductionFor(JDIMENSION fullWidth, int width)
{
    if (width <= 0)
        return 1;
    for (unsigned int denominator : {8u, 4u, 2u}) {
        // libjpeg rounds a reduced size up.
        if ((fullWidth + denominator - 1) / denominator >= JDIMENSION(width))
            return denominator;
    }
    return 1;
}

// Decodes the rows into the scaling pipe, a chunk at a time.
void readIntoScaling(Decoding &d)
{
    ScalingPipe &pipe = *d.scaling;
    while (d.info.output_scanline < d.info.output_height) {
        uchar *chunk = pipe.chunk();
        JSAMPROW rows[ScalingPipe::kRowsPerChunk];
        for (int i = 0; i < ScalingPipe::kRowsPerChunk; ++i)
            rows[i] = chunk + size_t(i) * pipe.stride();
        int got = 0;
        while (got < ScalingPipe::kRowsPerChunk && d.info.output_scanline < d.info.output_height) {
            const JDIMENSION read = jpeg_read_scanlines(&d.info, rows + got, JDIMENSION(ScalingPipe::kRowsPerChunk - got));
            if (read == 0)
                break;
            got += int(read);
        }
        pipe.submit(got);
        if (got == 0)
            break;
    }
}

// Every row decoded into one small buffer and dropped: the whole file is
// read, each scan and marker, at the least cost.
void readAndDrop(Decoding &d)
{
    const size_t stride = size_t(d.info.output_width) * size_t(d.info.output_components);
    try {
        d.scratch.resize(stride * kRowsPerCall);
    } catch (...) {
        d.noMemory = true;
        return;
    }
    JSAMPROW rows[kRowsPerCall];
    for (int i = 0; i < kRowsPerCall; ++i)
        rows[i] = d.scratch.data() + size_t(i) * stride;
    while (d.info.output_scanline < d.info.output_height)
        jpeg_read_scanlines(&d.info, rows, JDIMENSION(kRowsPerCall));
}

enum class Output { Picture, Scaled, Dropped };

// width 0: full size. Scaled: averaged down to the width when wider.
bool runDecoding(Decoding &d, QByteArrayView data, int width, Output output)
{
    installErrorJump(d.error);
    d.info.err = &d.error.manager;
    if (setjmp(d.error.jump))
        return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.info, TRUE);
    // libjpeg takes sides up to 65,500 pixels, far more than memory holds.
    if (!withinPixelLimit(QSize(int(d.info.image_width), int(d.info.image_height)))) {
        d.tooLarge = true;
        return false;
    }
    d.info.out_color_space = JCS_RGB;
    d.info.scale_num = 1;
    d.info.scale_denom = reductionFor(d.info.image_width, width);
    // A reduced picture is made smaller still by averaging: the smoothing of
    // the colour planes' upsampling would be averaged away, so the quicker
    // plain upsampling is taken.
    if (d.info.scale_denom > 1)
        d.info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&d.info);
    if (output == Output::Dropped) {
        readAndDrop(d);
        if (d.noMemory)
            return false;
        jpeg_finish_decompress(&d.info);
        return true;
    }
    const QSize full(int(d.info.image_width), int(d.info.image_height));
    if (output == Output::Scaled && width > 0 && full.width() > width) {
        try {
            d.scaling.emplace(QSize(int(d.info.output_width), int(d.info.output_height)),
                              QSize(width, heightAtWidth(full, width)));
        } catch (...) {
            d.noMemory = true;
            return false;
        }
        readIntoScaling(d);
        jpeg_finish_decompress(&d.info);
        d.picture = d.scaling->finish();
        return true;
    }
    d.picture = newRgbPicture(int(d.info.output_width), int(d.info.output_height));
    if (d.picture.isNull()) {
        d.noMemory = true;
        return false;
    }
    JSAMPROW rows[kRowsPerCall];
    while (d.info.output_scanline < d.info.output_height) {
        const int first = int(d.info.output_scanline);
        const int count = std::min(kRowsPerCall, int(d.info.output_height) - first);
        for (int i = 0; i < count; ++i)
            rows[i] = d.picture.scanLine(first + i);
        jpeg_read_scanlines(&d.info, rows, JDIMENSION(count));
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

struct Encoding {
    ErrorJump error;
    jpeg_compress_struct info{};
    unsigned char *buffer = nullptr; // libjpeg's output, which it allocates with malloc
    unsigned long size = 0;

    ~Encoding()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

bool runEncoding(Encoding &e, const QImage &rgb)
{
    installErrorJump(e.error);
    e.info.err = &e.error.manager;
    if (setjmp(e.error.jump))
        return false;
    jpeg_create_compress(&e.info);
    jpeg_mem_dest(&e.info, &e.buffer, &e.size);
    e.info.image_width = JDIMENSION(rgb.width());
    e.info.image_height = JDIMENSION(rgb.height());
    e.info.input_components = 3;
    e.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, kQuality, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    JSAMPROW rows[kRowsPerCall];
    while (e.info.next_scanline < e.info.image_height) {
        const int first = int(e.info.next_scanline);
        const int count = std::min(kRowsPerCall, int(e.info.image_height) - first);
        for (int i = 0; i < count; ++i)
            rows[i] = const_cast<JSAMPROW>(rgb.constScanLine(first + i));
        jpeg_write_scanlines(&e.info, rows, JDIMENSION(count));
    }
    jpeg_finish_compress(&e.info);
    return true;
}

QImage opaqueRgb(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage opaque(picture.size(), QImage::Format_RGB888);
    if (opaque.isNull())
        throw outOfMemory(picture.width(), picture.height());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    return opaque;
}

} // namespace

bool startsAsJpeg(QByteArrayView data)
{
    return data.size() >= 2 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8;
}

namespace {

DecodedJpeg decode(QByteArrayView data, int width, Output output)
{
    Decoding d;
    if (!runDecoding(d, data, width, output)) {
        if (d.tooLarge)
            throw PictureTooLarge();
        if (d.noMemory)
            throw outOfMemory(int(d.info.output_width), int(d.info.output_height));
        throw codecError(d.error);
    }
    return {std::move(d.picture), QSize(int(d.info.image_width), int(d.info.image_height))};
}

} // namespace

DecodedJpeg decodeJpegForWidth(QByteArrayView data, int width)
{
    return decode(data, width, Output::Picture);
}

DecodedJpeg decodeJpegAtWidth(QByteArrayView data, int width)
{
    return decode(data, width, Output::Scaled);
}

void verifyJpeg(QByteArrayView data)
{
    // Any width gives the smallest reduction, whose inverse DCT is the
    // cheapest; the entropy data and markers are read in full all the same.
    decode(data, 1, Output::Dropped);
}

QImage decodeJpeg(QByteArrayView data)
{
    return decodeJpegForWidth(data, 0).picture;
}

QByteArray encodeJpeg(const QImage &picture)
{
    const QImage rgb = opaqueRgb(picture);
    if (rgb.isNull() && !picture.isNull())
        throw outOfMemory(picture.width(), picture.height());
    Encoding e;
    if (!runEncoding(e, rgb))
        throw codecError(e.error);
    return QByteArray(reinterpret_cast<const char *>(e.buffer), qsizetype(e.size));
}

} // namespace photos
