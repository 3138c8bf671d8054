/*
 * Turns texts into ICU sort keys for Japanese order, which can then be compared as plain bytes.
 * The constructor opens and sets up one collator, and appendKey builds each key in a shared
 * scratch buffer before adding it to the caller's string. Because of that buffer, one object must
 * not make keys in two threads at once.
 */
#include "japanesesortkey.h"

#include "storeerror.h"

#include <unicode/ucol.h>
#include <unicode/uversion.h>

namespace store {

void JapaneseSortKeyMaker::CloseCollator::operator()(UCollator *collator) const
{
    ucol_close(collator);
}

JapaneseSortKeyMaker::JapaneseSortKeyMaker() : m_buffer(64, '\0')
{
    // The collation compares through QCollator for the Japanese locale, which
    // sets up ICU's Japanese collator with exactly these attributes.
    UErrorCode status = U_ZERO_ERROR;
    m_collator.reset(ucol_open("ja", &status));
    if (U_FAILURE(status))
        throw StoreError(QStringLiteral("日本語の並び順を用意できませんでした。"));
    // ICU calls do nothing once status holds a failure, so the single check after these four
    // covers them all.
    ucol_setAttribute(m_collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(m_collator.get(), UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
    ucol_setAttribute(m_collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(m_collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status))
        throw StoreError(QStringLiteral("日本語の並び順を用意できませんでした。"));
}

JapaneseSortKeyMaker::~JapaneseSortKeyMaker() = default;

void JapaneseSortKeyMaker::appendKey(QStringView text, std::string &keys)
{
    if (text.isEmpty())
        return;
    const auto *chars = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = int32_t(text.size());
    auto *out = reinterpret_cast<uint8_t *>(m_buffer.data());
    // The result is the length the key needs, final zero included, even when the buffer is too
    // small. A 90-byte key in the first 64-byte buffer returns 90, the buffer grows to 90 and a
    // second call fills it; later texts reuse the larger buffer.
    int32_t size = ucol_getSortKey(m_collator.get(), chars, length, out, int32_t(m_buffer.size()));
    if (size > int32_t(m_buffer.size())) {
        m_buffer.resize(size_t(size));
        out = reinterpret_cast<uint8_t *>(m_buffer.data());
        size = ucol_getSortKey(m_collator.get(), chars, length, out, size);
    }
    // The key ends in a zero byte, its only one; without it a shorter key
    // still comes first.
    if (size > 0)
        keys.append(m_buffer.data(), size_t(size - 1));
}

QByteArray JapaneseSortKeyMaker::version() const
{
    UVersionInfo rules{};
    ucol_getVersion(m_collator.get(), rules);
    QByteArray name = QByteArrayLiteral("ICU " U_ICU_VERSION " ja ");
    for (uint8_t part : rules)
        name += QByteArray::number(part) + '.';
    return name;
}

} // namespace store
