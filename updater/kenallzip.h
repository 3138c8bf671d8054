#pragma once

#include <QByteArray>
#include <QString>

namespace yorimichi {

// The most KEN_ALL.CSV may unpack to: about five times today's 12 MB.
inline constexpr qint64 kKenAllSizeLimit = 64 * 1024 * 1024;

// Unpacks KEN_ALL.CSV (its name in any case, in any folder of the archive)
// from a zip as the postal service publishes it: stored or deflated, without
// encryption and without the 64-bit extension. Only a regular file of at most
// sizeLimit bytes is read, and the entry is unpacked only when it declares at
// most sizeLimit bytes; it must unpack to exactly what it declares, with the
// CRC it declares. Anything else throws a StoreError with a Japanese message
// that names the file and what is wrong.
QByteArray unpackKenAll(const QString &zipPath, qint64 sizeLimit = kKenAllSizeLimit);

} // namespace yorimichi
