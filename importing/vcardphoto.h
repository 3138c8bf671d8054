#pragma once

#include "importrecord.h"

#include <vector>

namespace importing {

// The photo of a vCard's PHOTO values: the first that is a JPEG, in base64
// (folded or not, with or without ENCODING=b), in a data: URI or as the file
// itself. A picture elsewhere (http:, file:, cid:) is not fetched. Other when
// none is a JPEG; None when there were none.
ImportedPhoto decodedPhoto(const std::vector<EncodedPhoto> &photos);

} // namespace importing
