#pragma once

#include "quarterturn.h"

#include <QString>
#include <optional>

namespace photos {

// What the image-size dialog offers: the file's own size, or a width.
enum class SizeChoice { OriginalSize, Resize };

// The yes/no question an import may ask before it stores the picture.
enum class ImportQuestion {
    None,
    TurnUpright, // a picture lying on its side, kept at its own size
    ReEncode,    // a picture without EXIF, kept at its own size
};

// What the import knows once the size dialog is confirmed.
struct ImportCase {
    bool hasExif = false;
    SizeChoice choice = SizeChoice::Resize;
    int orientation = 1; // EXIF orientation; only 6 and 8 are acted on
    int width = 0;       // the picture's width as the file holds it
    int destWidth = 1024;
};

// How the picture is stored: the file byte for byte, or a new JPEG at a width
// (0: its own size), turned upright where asked.
struct StoreAction {
    bool keepFile = true;
    int width = 0;
    std::optional<TurnDirection> turn;

    bool operator==(const StoreAction &) const = default;
};

// The turn that stands a picture of this EXIF orientation upright, if any.
std::optional<TurnDirection> uprightTurn(int orientation);

ImportQuestion questionFor(const ImportCase &c);
// The answer matters only when questionFor asks something.
StoreAction actionFor(const ImportCase &c, bool answeredYes = false);
QString questionText(ImportQuestion question);

} // namespace photos
