/*
 * Checks a JPEG and turns it into the bytes and shooting date to be stored. The cheap checks come
 * first, then the facts from the header choose between keeping the file and making it anew. A
 * PhotoError on the way becomes an empty result; other exceptions pass through to the caller.
 */
#include "importphoto.h"

#include "photos/exifinfo.h"
#include "photos/importplan.h"
#include "photos/jpegcodec.h"
#include "photos/photoerror.h"
#include "photos/picturefile.h"
#include "photos/picturelimits.h"
#include "photos/picturememory.h"
#include "photos/shootingdate.h"

#include <cstring>

namespace importing {

std::optional<StoredPhoto> photoForStore(const QByteArray &jpeg, int width)
{
    if (!photos::startsAsJpeg(jpeg) || jpeg.size() > photos::kMaxPictureFileBytes)
        return std::nullopt;
    try {
        StoredPhoto stored;
        photos::ImportCase facts;
        facts.choice = photos::SizeChoice::Resize;
        facts.destWidth = width;
        facts.hasExif = photos::ExifInfo::hasExif(jpeg);
        if (facts.hasExif) {
            photos::ExifInfo exif;
            exif.read(jpeg);
            facts.orientation = exif.orientation();
            stored.shot = photos::shootingDate(exif.dateTimeOriginal());
        }
        // The size is read from the header and checked before the picture is decoded, so one over
        // the pixel limit is turned away without memory for its pixels.
        const QSize declared = photos::declaredPictureSize(jpeg);
        if (!declared.isValid() || !photos::withinPixelLimit(declared))
            return std::nullopt;
        facts.width = declared.width();
        const photos::StoreAction action = photos::actionFor(facts);
        if (action.keepFile) {
            // Decoded once, so that a damaged picture is not stored.
            photos::verifyJpeg(jpeg);
            stored.bytes = jpeg;
            return stored;
        }
        photos::PictureFile file;
        // The codec takes its input as a PictureFile, so the bytes are copied into a buffer of the
        // same size, which must be filled before the pointer is moved away.
        auto contents = std::make_shared<photos::PhotoMemory>(jpeg.size());
        if (contents->isNull())
            return std::nullopt;
        std::memcpy(contents->data(), jpeg.constData(), size_t(jpeg.size()));
        file.contents = std::move(contents);
        file.size = declared;
        file.isJpeg = true;
        stored.bytes = photos::photoBytes(file, action);
        return stored;
    } catch (const photos::PhotoError &) {
        return std::nullopt;
    }
}

} // namespace importing
